// The Control Center screens of the catalogue sections: treatments and the eight master lists.
import type { ReactNode } from 'react';
import type { SectionKey } from '../../frame/routes';
import { TreatmentsSection } from '../doctors/TreatmentsSection';
import { MasterListSection } from './MasterListSection';
import { masterLists } from './rules';

/** The screen of a catalogue section, or null for sections drawn elsewhere. */
export function sectionScreen(section: SectionKey): ReactNode {
    if (section === 'treatments') return <TreatmentsSection />;
    const list = masterLists[section];
    return list ? <MasterListSection key={list.table} label={list.label} table={list.table} /> : null;
}
