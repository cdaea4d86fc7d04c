// The Control Center hub: a menu of settings sections beside the chosen one.
import { Fragment, useState } from 'react';
import type { SectionKey } from '../frame/routes';
import { config } from '../lib/config';
import { useMediaQuery } from '../ui/useMediaQuery';
import { controlCenterMenu, practiceLists, sectionLabel } from './controlCenterMenu';
import { sectionScreen } from './masterLists/sectionScreen';

/** Props: the section from the address and the change callback that navigates. */
export type ControlCenterProps = { section: SectionKey | null; onSectionChange: (section: SectionKey) => void };

const isPractice = (section: SectionKey): boolean => practiceLists.some((p) => p.section === section);

/** The hub; under 1024 px only a desktop-only notice. */
export function ControlCenter({ section, onSectionChange }: ControlCenterProps) {
    const desktop = useMediaQuery('(min-width: 1024px)');
    const current = section ?? 'clinic_details';
    const [practiceOpen, setPracticeOpen] = useState(isPractice(current));

    if (!desktop) {
        return (
            <section className="page desktop-only">
                <h1>Control Center is available on desktop</h1>
                <p className="muted">
                    Clinic settings, templates, staff, pricing and notifications are managed from a computer — open {config().appUrl} there to make changes.
                </p>
            </section>
        );
    }

    let lastHeading: string | null = null;
    return (
        <section className="control-center">
            <nav className="cc-menu" aria-label="Control Center">
                <div className="cc-title">
                    <h1>Control Center</h1>
                    <p className="muted small">Configuration</p>
                </div>
                {controlCenterMenu.map((entry) => {
                    const heading = entry.heading !== lastHeading ? entry.heading : null;
                    lastHeading = entry.heading;
                    const item = entry.section === 'practice' ? (
                        <>
                            <button type="button" className="cc-item" aria-expanded={practiceOpen} onClick={() => setPracticeOpen(!practiceOpen)}>
                                {entry.label}
                            </button>
                            {practiceOpen && practiceLists.map((p) => (
                                <button key={p.section} type="button" className={p.section === current ? 'cc-item cc-child active' : 'cc-item cc-child'} aria-current={p.section === current ? 'page' : undefined} onClick={() => onSectionChange(p.section)}>
                                    {p.label}
                                </button>
                            ))}
                        </>
                    ) : (
                        <button type="button" className={entry.section === current ? 'cc-item active' : 'cc-item'} aria-current={entry.section === current ? 'page' : undefined} onClick={() => onSectionChange(entry.section as SectionKey)}>
                            {entry.label}
                        </button>
                    );
                    return (
                        <Fragment key={entry.label}>
                            {heading && <p className="cc-heading">{heading}</p>}
                            {item}
                        </Fragment>
                    );
                })}
            </nav>
            <div className="cc-body">
                {sectionScreen(current) ?? <h2>{sectionLabel(current)}</h2>}
            </div>
        </section>
    );
}
