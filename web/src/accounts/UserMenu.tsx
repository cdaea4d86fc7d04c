// The user menu at the bottom of the sidebar, opening upwards.
import { useCallback, useRef, useState } from 'react';
import type { PageKey } from '../frame/routes';
import { backend } from '../lib/backend';
import { Icon } from '../ui/Icon';
import { useClickOutside } from '../ui/useClickOutside';
import { roleFor } from './roles';
import { initialOf } from './rules';
import { useSession } from './SessionContext';

/** The avatar: the staff photo, else the name's initial. */
export function Avatar({ name, photo, large }: { name: string; photo: string | null | undefined; large?: boolean }) {
    const className = large ? 'avatar avatar-large' : 'avatar';
    return photo ? <img src={photo} alt="" className={className} /> : <span className={className}>{initialOf(name)}</span>;
}

/** Signs out; the session change swaps the workspace for the sign-in screen in place. */
export const signOut = (): void => void backend().auth.signOut();

/** Props: display name, photo, collapsed state and navigation. */
export type UserMenuProps = { name: string; photo: string | null; collapsed: boolean; onNavigate: (page: PageKey) => void };

/** The account button and its menu. */
export function UserMenu({ name, photo, collapsed, onNavigate }: UserMenuProps) {
    const { role } = useSession();
    const [open, setOpen] = useState(false);
    const ref = useRef<HTMLDivElement>(null);
    const close = useCallback(() => setOpen(false), []);
    useClickOutside(ref, open, close);
    const go = (page: PageKey) => {
        setOpen(false);
        onNavigate(page);
    };
    return (
        <div className="user-menu" ref={ref}>
            {open && (
                <div className="popover user-popover" role="menu" aria-label="Account">
                    <div className="user-head">
                        <Avatar name={name} photo={photo} large />
                        <div>
                            <strong>{name} <span className="verified" aria-label="Verified">✓</span></strong>
                            <span className="chip">{roleFor(role).label}</span>
                        </div>
                    </div>
                    <button type="button" role="menuitem" onClick={() => go('profile')}><Icon name="user" /> Profile settings</button>
                    <button type="button" role="menuitem" onClick={() => go('settings')}><Icon name="settings" /> Control Center</button>
                    <button type="button" role="menuitem" onClick={() => go('support')}><Icon name="help" /> Support Center</button>
                    <button type="button" role="menuitem" className="danger" onClick={signOut}><Icon name="logout" /> Sign Out</button>
                </div>
            )}
            <button type="button" className="user-button" aria-label="Account menu" aria-expanded={open} onClick={() => setOpen(!open)}>
                <Avatar name={name} photo={photo} />
                {!collapsed && (
                    <span className="user-text">
                        <strong>{name}</strong>
                        <span className="muted small">{roleFor(role).label}</span>
                    </span>
                )}
            </button>
        </div>
    );
}
