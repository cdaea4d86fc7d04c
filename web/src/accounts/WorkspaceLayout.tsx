// The frame around every signed-in page: sidebar, header, bottom bar and the splash.
import { useEffect, useState, type ReactNode } from 'react';
import type { PageKey } from '../frame/routes';
import { setAppearance, showAppearance, storedAppearance } from '../frame/theme';
import { Sidebar } from './Sidebar';
import { HeaderBar } from './HeaderBar';
import { MobileNav } from './MobileNav';
import { SplashVideo } from './SplashVideo';
import { sidebarFor } from './rules';
import { useSession } from './SessionContext';
import { useWorkspaceProfile } from './useWorkspaceProfile';

/** Props: the current page, navigation and the page content. */
export type WorkspaceLayoutProps = { page: PageKey; onNavigate: (page: PageKey) => void; children: ReactNode };

/** Lays out the workspace around `children`; applies the stored appearance when it opens. */
export function WorkspaceLayout({ page, onNavigate, children }: WorkspaceLayoutProps) {
    const { role } = useSession();
    const profile = useWorkspaceProfile();
    const [appearance, setMode] = useState(storedAppearance);
    useEffect(() => showAppearance(appearance), [appearance]);

    const toggleAppearance = () => {
        const next = appearance === 'dark' ? 'light' : 'dark';
        setAppearance(next);
        setMode(next);
    };

    return (
        <div className="workspace">
            <Sidebar page={page} onNavigate={onNavigate} profile={profile} />
            <div className="workspace-main">
                <HeaderBar clinic={profile.clinic} appearance={appearance} onToggleAppearance={toggleAppearance} />
                <main className="workspace-page" data-page={page}>
                    {children}
                </main>
            </div>
            <MobileNav
                page={page}
                onNavigate={onNavigate}
                name={profile.name}
                photo={profile.staff?.photo_url ?? null}
                controlCenter={sidebarFor(role, profile.permissions).controlCenter}
                appearance={appearance}
                onToggleAppearance={toggleAppearance}
            />
            <SplashVideo />
        </div>
    );
}
