// The top-level screen chosen once per page load from the address path.
import { lazy, Suspense } from 'react';
import { topScreenFor } from './routes';
import { ToastStack } from './ToastStack';
import { ConfirmDialog } from './ConfirmDialog';
import { InstallBanner } from './InstallBanner';
import { SessionProvider } from '../accounts/SessionContext';
import { Spinner } from '../ui/Spinner';

const SignInScreen = lazy(() => import('../accounts/SignInScreen').then((m) => ({ default: m.SignInScreen })));
const WorkspaceScreen = lazy(() => import('./WorkspaceScreen').then((m) => ({ default: m.WorkspaceScreen })));
const PublicScreen = lazy(() => import('./PublicScreen').then((m) => ({ default: m.PublicScreen })));

/** The page: one top-level screen plus the toasts and the install banner. */
export function App() {
    const screen = topScreenFor(window.location.pathname);
    let body;
    if (screen.kind === 'login') {
        body = (
            <SessionProvider>
                <SignInScreen />
            </SessionProvider>
        );
    } else if (screen.kind === 'workspace') {
        body = (
            <SessionProvider>
                <WorkspaceScreen />
                <ConfirmDialog />
            </SessionProvider>
        );
    } else {
        body = <PublicScreen screen={screen} />;
    }
    return (
        <>
            <Suspense fallback={<Spinner full />}>{body}</Suspense>
            <ToastStack />
            <InstallBanner />
        </>
    );
}
