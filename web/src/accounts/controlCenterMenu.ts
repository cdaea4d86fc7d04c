// The Control Center's menu: entries in order with their group headings.
import type { SectionKey } from '../frame/routes';

/** One menu entry; "Practice Settings" opens the eight practice lists. */
export type MenuEntry = { heading: string | null; label: string; section: SectionKey | 'practice' };

/** The eight practice lists under "Practice Settings". */
export const practiceLists: ReadonlyArray<{ section: SectionKey; label: string }> = [
    { section: 'chief_complaints', label: 'Chief Complaints' },
    { section: 'medical_history', label: 'Medical History' },
    { section: 'clinical_advice', label: 'Clinical Advice' },
    { section: 'on_examination', label: 'On Examination' },
    { section: 'dental_history', label: 'Dental History' },
    { section: 'diagnosis', label: 'Diagnosis' },
    { section: 'allergies', label: 'Allergies' },
    { section: 'ongoing_medication', label: 'Ongoing Medication' },
];

/** Menu order with headings. */
export const controlCenterMenu: readonly MenuEntry[] = [
    { heading: null, label: 'Clinic Details', section: 'clinic_details' },
    { heading: null, label: 'Staff', section: 'staff' },
    { heading: 'Clinical', label: 'Practice Settings', section: 'practice' },
    { heading: 'Clinical', label: 'Treatments & Pricing', section: 'treatments' },
    { heading: 'Clinical', label: 'Coupons & Offers', section: 'offers' },
    { heading: 'Medication', label: 'Medications', section: 'medications' },
    { heading: 'Communication', label: 'Templates Editor', section: 'print_layout' },
    { heading: 'Communication', label: 'Notifications', section: 'notifications' },
    { heading: 'Security', label: 'Verification', section: 'verification' },
    { heading: 'Integrations', label: 'Integrations', section: 'integrations' },
];

/** The label shown for a section. */
export function sectionLabel(section: SectionKey): string {
    return (
        controlCenterMenu.find((e) => e.section === section)?.label ??
        practiceLists.find((e) => e.section === section)?.label ??
        'Clinic Details'
    );
}
