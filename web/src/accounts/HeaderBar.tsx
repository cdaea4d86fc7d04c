// The workspace header: clinic name on small screens; appearance, support and bell on large ones.
import { Icon } from '../ui/Icon';
import { PendingBell } from './PendingBell';
import { SupportPopover } from './SupportPopover';
import { defaultBranding } from '../frame/theme';
import type { ClinicCard } from './api';

/** The tooltip of the appearance toggle. */
export const appearanceLabel = (mode: 'light' | 'dark'): string =>
    mode === 'dark' ? 'Switch to light theme' : 'Switch to dark theme';

/** Props: clinic card, appearance and its toggle. */
export type HeaderBarProps = { clinic: ClinicCard | null; appearance: 'light' | 'dark'; onToggleAppearance: () => void };

/** The bar above the page. */
export function HeaderBar({ clinic, appearance, onToggleAppearance }: HeaderBarProps) {
    return (
        <header className="header-bar">
            <div className="header-clinic small-only">
                <img src={clinic?.logo_url || defaultBranding.favicon} alt="" className="header-logo" />
                {clinic ? <strong>{clinic.clinic_name}</strong> : <span className="placeholder-line" />}
            </div>
            <div className="header-actions large-only">
                <button type="button" className="icon-button" title={appearanceLabel(appearance)} aria-label={appearanceLabel(appearance)} onClick={onToggleAppearance}>
                    <Icon name={appearance === 'dark' ? 'sun' : 'moon'} />
                </button>
                <SupportPopover />
                <PendingBell clinic={clinic} />
            </div>
        </header>
    );
}
