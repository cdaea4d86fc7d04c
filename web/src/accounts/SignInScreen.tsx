// The sign-in screen: sign in, ask for a password-reset link, and the link-sent notice.
import { useEffect, useState, type FormEvent } from 'react';
import { backend } from '../lib/backend';
import { storeRememberMe } from '../lib/authStorage';
import { resetBranding } from '../frame/theme';
import { Spinner } from '../ui/Spinner';

type Mode = 'login' | 'forgot' | 'forgot-sent';
type Status = 'idle' | 'busy';

/** The sign-in screen, shown at "/login" and wherever nobody is signed in. */
export function SignInScreen() {
    const [mode, setMode] = useState<Mode>('login');
    const [status, setStatus] = useState<Status>('idle');
    const [email, setEmail] = useState('');
    const [password, setPassword] = useState('');
    const [remember, setRemember] = useState(false);
    const [error, setError] = useState('');

    useEffect(() => resetBranding(), []);

    const handleLogin = async (event: FormEvent) => {
        event.preventDefault();
        setError('');
        setStatus('busy');
        storeRememberMe(window.localStorage, remember);
        const { error: failure } = await backend().auth.signInWithPassword({ email, password });
        if (failure) {
            setError('Invalid email or password. New to Kavinora? Create your clinic account first.');
            setStatus('idle');
            return;
        }
        window.location.assign('/home');
    };

    const handleForgot = async (event: FormEvent) => {
        event.preventDefault();
        setError('');
        setStatus('busy');
        const { error: failure } = await backend().auth.resetPasswordForEmail(email, {
            redirectTo: `${window.location.origin}/login`,
        });
        setStatus('idle');
        if (failure) setError(`Could not send reset link: ${failure.message}`);
        else setMode('forgot-sent');
    };

    const backToSignIn = () => {
        setError('');
        setMode('login');
    };

    return (
        <div className="signin-page">
            <aside className="signin-brand">
                <img src="/assets/images/kavinora-hero.png" alt="" className="signin-hero" />
            </aside>
            <main className="signin-panel">
                <img src="/assets/images/kavinora-logo.png" alt="Kavinora" className="signin-logo" />
                {mode === 'login' && (
                    <form onSubmit={handleLogin} className="form">
                        <h1>Welcome to Kavinora</h1>
                        <p className="muted">Sign in to manage your clinic.</p>
                        <label className="field">
                            <span>Email</span>
                            <input type="email" required autoComplete="email" placeholder="you@yourclinic.in" value={email} onChange={(e) => setEmail(e.target.value)} />
                        </label>
                        <label className="field">
                            <span>Password</span>
                            <input type="password" required autoComplete="current-password" placeholder="••••••••" value={password} onChange={(e) => setPassword(e.target.value)} />
                        </label>
                        <div className="signin-row">
                            <label className="check">
                                <input type="checkbox" checked={remember} onChange={(e) => setRemember(e.target.checked)} />
                                <span>Remember me</span>
                            </label>
                            <button type="button" className="link" onClick={() => { setError(''); setMode('forgot'); }}>
                                Forgot your password?
                            </button>
                        </div>
                        {error && <p role="alert" className="form-error">{error}</p>}
                        <button type="submit" className="btn btn-brand btn-block" disabled={status === 'busy'}>
                            {status === 'busy' ? <Spinner /> : 'Login'}
                        </button>
                        <p className="signin-foot">
                            New clinic? <a href="/signup">Create your clinic account</a>
                        </p>
                    </form>
                )}
                {mode === 'forgot' && (
                    <form onSubmit={handleForgot} className="form">
                        <button type="button" className="link back" onClick={backToSignIn}>
                            <span aria-hidden="true">←</span> Back to sign in
                        </button>
                        <h1>Reset your password</h1>
                        <p className="muted">We'll email you a link to reset it.</p>
                        <label className="field">
                            <span>Email</span>
                            <input type="email" required autoComplete="email" placeholder="you@yourclinic.in" value={email} onChange={(e) => setEmail(e.target.value)} />
                        </label>
                        {error && <p role="alert" className="form-error">{error}</p>}
                        <button type="submit" className="btn btn-brand btn-block" disabled={status === 'busy'}>
                            {status === 'busy' ? <Spinner /> : 'Send Reset Link'}
                        </button>
                    </form>
                )}
                {mode === 'forgot-sent' && (
                    <div className="form">
                        <h1>Check your email</h1>
                        <p className="muted">If an account exists for {email}, a password reset link is on its way.</p>
                        <button type="button" className="btn btn-brand btn-block" onClick={backToSignIn}>
                            Back to sign in
                        </button>
                    </div>
                )}
            </main>
        </div>
    );
}
