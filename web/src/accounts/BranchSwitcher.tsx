// The branch switcher at the top of the expanded sidebar.
import { useCallback, useRef, useState } from 'react';
import { Icon } from '../ui/Icon';
import { useClickOutside } from '../ui/useClickOutside';
import { useBranches } from './useBranches';
import { BranchDialog } from './BranchDialog';

/** A static clinic name for non-admins; for admins the list of branches and "Add new branch". */
export function BranchSwitcher({ clinicName }: { clinicName: string | null }) {
    const branches = useBranches();
    const [open, setOpen] = useState(false);
    const [switching, setSwitching] = useState(false);
    const [adding, setAdding] = useState(false);
    const ref = useRef<HTMLDivElement>(null);
    const close = useCallback(() => setOpen(false), []);
    useClickOutside(ref, open, close);

    if (!branches.isAdmin || branches.loading || branches.entries.length === 0) {
        return (
            <div className="branch-static">
                {clinicName === null ? <span className="placeholder-line" /> : <strong>{clinicName}</strong>}
                <span className="muted small">Dental Clinic</span>
            </div>
        );
    }
    const current = branches.entries.find((e) => e.isCurrent);
    const handleChoose = async (id: string, isCurrent: boolean) => {
        if (isCurrent) return setOpen(false);
        setSwitching(true);
        const result = await branches.switchBranch(id);
        if (!result.ok) setSwitching(false);
    };

    return (
        <div className="branch-switcher" ref={ref}>
            <button type="button" className="branch-button" aria-expanded={open} onClick={() => setOpen(!open)}>
                <span>
                    <strong>{current?.name ?? clinicName}</strong>
                    <span className="muted small">{current?.address ?? 'Dental Clinic'}</span>
                </span>
                <Icon name="chevron" />
            </button>
            {open && (
                <div className="popover branch-list" role="menu" aria-label="Branches">
                    <p className="popover-heading">Branches</p>
                    {branches.entries.map((entry) => (
                        <button key={entry.id} type="button" role="menuitem" className="branch-item" disabled={switching} onClick={() => handleChoose(entry.id, entry.isCurrent)}>
                            {entry.logoUrl ? <img src={entry.logoUrl} alt="" className="branch-logo" /> : <Icon name="building" />}
                            <span>
                                <strong>{entry.name}</strong>
                                <span className="muted small">{entry.address ?? 'No address set'}</span>
                            </span>
                            {entry.isCurrent && <Icon name="check" className="tick" />}
                        </button>
                    ))}
                    <button type="button" className="branch-add" onClick={() => { setOpen(false); setAdding(true); }}>
                        + Add new branch
                    </button>
                </div>
            )}
            {adding && <BranchDialog onClose={() => setAdding(false)} onCreate={branches.createBranch} />}
        </div>
    );
}
