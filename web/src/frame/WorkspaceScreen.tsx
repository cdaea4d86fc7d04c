// The clinic workspace: a spinner while the session is read, sign-in when nobody is, else pages.
import { lazy, Suspense, useEffect } from 'react';
import { useSession } from '../accounts/SessionContext';
import { ClinicProvider } from '../accounts/ClinicContext';
import { SignInScreen } from '../accounts/SignInScreen';
import { WorkspaceLayout } from '../accounts/WorkspaceLayout';
import { Spinner } from '../ui/Spinner';
import { NavigationProvider, useNavigation } from './NavigationProvider';
import { resetBranding, showAppearance } from './theme';
import { screenFor } from './pages';
import { showToast } from './toasts';

const ControlCenter = lazy(() => import('../accounts/ControlCenter').then((m) => ({ default: m.ControlCenter })));

// The payment-return toast is shown once per page load, however often the screen mounts.
let walletToastShown = false;

function CurrentPage() {
    const nav = useNavigation();
    const { role } = useSession();
    if (nav.page === 'settings') {
        return <ControlCenter section={nav.section} onSectionChange={(section) => nav.navigate('settings', section)} />;
    }
    const Screen = screenFor(nav.page, role);
    return <Screen />;
}

function SignedInWorkspace() {
    const nav = useNavigation();
    return (
        <WorkspaceLayout page={nav.page} onNavigate={(page) => nav.navigate(page)}>
            <Suspense fallback={<Spinner />}>
                <CurrentPage />
            </Suspense>
        </WorkspaceLayout>
    );
}

/** Chooses between the spinner, the sign-in screen and the signed-in workspace. */
export function WorkspaceScreen() {
    const { user, role, loading } = useSession();
    useEffect(() => {
        document.title = 'Kavinora';
        if (!walletToastShown && window.location.pathname.startsWith('/wallet-return')) {
            walletToastShown = true;
            showToast('Payment received — your wallet has been updated.');
        }
    }, []);
    useEffect(() => {
        if (!loading && !user) {
            resetBranding();
            showAppearance('light');
        }
    }, [loading, user]);

    if (loading) return <Spinner full />;
    if (!user) return <SignInScreen />;
    return (
        <ClinicProvider>
            <NavigationProvider role={role}>
                <SignedInWorkspace />
            </NavigationProvider>
        </ClinicProvider>
    );
}
