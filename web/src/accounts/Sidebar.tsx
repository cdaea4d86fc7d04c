// The sidebar of large screens: logo, branch switcher, permitted entries, user menu.
import { useState } from 'react';
import type { PageKey } from '../frame/routes';
import { defaultBranding } from '../frame/theme';
import { config } from '../lib/config';
import { Icon, type IconName } from '../ui/Icon';
import { BranchSwitcher } from './BranchSwitcher';
import { UserMenu } from './UserMenu';
import { sidebarFor } from './rules';
import { useSession } from './SessionContext';
import type { WorkspaceProfile } from './useWorkspaceProfile';

const icons: Record<string, IconName> = {
    dashboard: 'home', appointments: 'calendar', patients: 'users', doctors: 'doctor', finance: 'wallet',
    inventory: 'box', paperwork: 'file', lab: 'flask', reports: 'chart', marketing: 'megaphone',
};

/** Props: the current page, navigation and the layout's data. */
export type SidebarProps = { page: PageKey; onNavigate: (page: PageKey) => void; profile: WorkspaceProfile };

/** Expanded (16 rem) or collapsed to icons (5 rem); hovering a collapsed sidebar expands it. */
export function Sidebar({ page, onNavigate, profile }: SidebarProps) {
    const { role } = useSession();
    const [collapsed, setCollapsed] = useState(false);
    const [hovered, setHovered] = useState(false);
    const [marketingOpen, setMarketingOpen] = useState(false);
    const narrow = collapsed && !hovered;
    const { entries, controlCenter } = sidebarFor(role, profile.permissions);

    const entryButton = (key: PageKey, label: string, icon: IconName, onClick: () => void) => (
        <button type="button" className={page === key ? 'nav-item active' : 'nav-item'} aria-current={page === key ? 'page' : undefined} title={narrow ? label : undefined} onClick={onClick}>
            <Icon name={icon} />
            {!narrow && <span>{label}</span>}
        </button>
    );

    return (
        <aside
            className={narrow ? 'sidebar collapsed' : 'sidebar'}
            aria-label="Sidebar"
            onMouseEnter={() => collapsed && setHovered(true)}
            onMouseLeave={() => setHovered(false)}
        >
            <button type="button" className="sidebar-toggle" aria-label={collapsed ? 'Expand sidebar' : 'Collapse sidebar'} onClick={() => { setCollapsed(!collapsed); setHovered(false); }}>
                <Icon name="chevron" className={collapsed ? '' : 'flip'} />
            </button>
            <div className="sidebar-top">
                <img src={profile.clinic?.logo_url || defaultBranding.favicon} alt="Clinic logo" className="sidebar-logo" />
                {!narrow && <BranchSwitcher clinicName={profile.clinic ? (profile.clinic.clinic_name ?? 'Clinic') : null} />}
            </div>
            <nav className="sidebar-nav" aria-label="Pages">
                {entries.map((entry) => {
                    if (entry.page !== 'marketing') {
                        return <div key={entry.page}>{entryButton(entry.page, entry.label, icons[entry.page] ?? 'file', () => onNavigate(entry.page))}</div>;
                    }
                    const groupOpen = marketingOpen || page === 'marketing';
                    return (
                        <div key="marketing">
                            {entryButton('marketing', entry.label, 'megaphone', () => (narrow ? onNavigate('marketing') : setMarketingOpen(!marketingOpen)))}
                            {!narrow && groupOpen && (
                                <button type="button" className="nav-child" onClick={() => onNavigate('marketing')}>Google Reviews</button>
                            )}
                        </div>
                    );
                })}
                {controlCenter && entryButton('settings', 'Control Center', 'settings', () => onNavigate('settings'))}
            </nav>
            <UserMenu name={profile.name} photo={profile.staff?.photo_url ?? null} collapsed={narrow} onNavigate={onNavigate} />
            <div className="powered">
                {!narrow && <span>Powered by </span>}
                <a href={config().websiteUrl} target="_blank" rel="noreferrer">Kavinora</a>
            </div>
        </aside>
    );
}
