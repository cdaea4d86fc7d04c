// Small screens: the fixed bottom bar and the "More" sheet it opens.
import { useState } from 'react';
import type { PageKey } from '../frame/routes';
import { Icon, type IconName } from '../ui/Icon';
import { roleFor } from './roles';
import { Avatar, signOut } from './UserMenu';
import { appearanceLabel } from './HeaderBar';
import { useSession } from './SessionContext';

const bar: ReadonlyArray<[PageKey, string, IconName]> = [
    ['dashboard', 'Home', 'home'],
    ['patients', 'Patients', 'users'],
    ['appointments', 'Calendar', 'calendar'],
    ['finance', 'Invoices', 'wallet'],
];

/** Props: page, navigation, the user's name and photo, Control Center access, appearance. */
export type MobileNavProps = {
    page: PageKey;
    onNavigate: (page: PageKey) => void;
    name: string;
    photo: string | null;
    controlCenter: boolean;
    appearance: 'light' | 'dark';
    onToggleAppearance: () => void;
};

/** The bottom bar (not filtered by permissions) and the "More" sheet. */
export function MobileNav(props: MobileNavProps) {
    const { role } = useSession();
    const [sheet, setSheet] = useState(false);
    const go = (page: PageKey) => {
        setSheet(false);
        props.onNavigate(page);
    };
    return (
        <>
            <nav className="bottom-bar" aria-label="Bottom bar">
                {bar.map(([page, label, icon]) => (
                    <button key={page} type="button" className={props.page === page ? 'active' : ''} onClick={() => go(page)}>
                        <Icon name={icon} />
                        <span>{label}</span>
                    </button>
                ))}
                <button type="button" onClick={() => setSheet(true)}>
                    <Icon name="user" />
                    <span>Profile</span>
                </button>
            </nav>
            {sheet && (
                <div className="sheet-backdrop" onMouseDown={(e) => e.target === e.currentTarget && setSheet(false)}>
                    <div className="sheet" role="dialog" aria-label="More">
                        <header className="drawer-head">
                            <h2>More</h2>
                            <button type="button" className="icon-button" aria-label="Close" onClick={() => setSheet(false)}>×</button>
                        </header>
                        <div className="user-head">
                            <Avatar name={props.name} photo={props.photo} large />
                            <div>
                                <strong>{props.name}</strong>
                                <span className="chip">{roleFor(role).label}</span>
                            </div>
                        </div>
                        <button type="button" onClick={() => go('profile')}>Profile settings</button>
                        {props.controlCenter && <button type="button" onClick={() => go('settings')}>Control Center</button>}
                        <button type="button" onClick={() => go('support')}>Support Center</button>
                        <button type="button" onClick={props.onToggleAppearance}>{appearanceLabel(props.appearance)}</button>
                        <button type="button" className="danger" onClick={signOut}>Sign out</button>
                    </div>
                </div>
            )}
        </>
    );
}
