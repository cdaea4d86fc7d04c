// Stand-in for the public booking, consent and sign-up screens until those areas provide them.
import type { TopScreen } from './routes';

const titles: Record<string, string> = {
    booking: 'Book an appointment',
    consent: 'Consent form',
    signup: 'Create your clinic account',
};

/** A short notice naming the public screen the address asked for. */
export function PublicScreen({ screen }: { screen: TopScreen }) {
    return (
        <main className="public-screen">
            <img src="/assets/images/kavinora-logo.png" alt="Kavinora" className="signin-logo" />
            <h1>{titles[screen.kind] ?? 'Kavinora'}</h1>
            <p className="muted">This page is not available yet.</p>
            <a href="/login">Back to sign in</a>
        </main>
    );
}
