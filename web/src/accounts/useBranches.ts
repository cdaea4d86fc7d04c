// The branch list of the signed-in user's clinic group, with switching and creating.
import { useCallback, useEffect, useState } from 'react';
import { createBranch, listBranches, switchBranch, type NewBranch } from './api';
import type { BranchEntry } from './rules';
import { useClinic } from './ClinicContext';
import { useSession } from './SessionContext';
import type { Result } from '../lib/result';

/** Entries, admin flag, loading, and the three operations. */
export type BranchList = {
    entries: BranchEntry[];
    isAdmin: boolean;
    loading: boolean;
    switchBranch: (id: string) => Promise<Result<null>>;
    createBranch: (branch: NewBranch) => Promise<Result<string>>;
    refresh: () => void;
};

/** Loads the branch list once the clinic context is known. */
export function useBranches(): BranchList {
    const { clinicId, rootClinicId, loading: clinicLoading } = useClinic();
    const userId = useSession().user?.id ?? null;
    const [entries, setEntries] = useState<BranchEntry[]>([]);
    const [isAdmin, setIsAdmin] = useState(false);
    const [loading, setLoading] = useState(true);
    const [version, setVersion] = useState(0);

    useEffect(() => {
        if (clinicLoading) return undefined;
        let live = true;
        if (!userId) {
            setLoading(false);
            return undefined;
        }
        void listBranches({ clinicId, rootClinicId }, userId).then((list) => {
            if (!live) return;
            setEntries(list.entries);
            setIsAdmin(list.isAdmin);
            setLoading(false);
        });
        return () => {
            live = false;
        };
    }, [clinicId, rootClinicId, clinicLoading, userId, version]);

    const refresh = useCallback(() => setVersion((v) => v + 1), []);
    const create = useCallback(
        async (branch: NewBranch) => {
            const result = await createBranch({ clinicId, rootClinicId }, branch);
            if (result.ok) refresh();
            return result;
        },
        [clinicId, rootClinicId, refresh],
    );
    return { entries, isAdmin, loading, switchBranch, createBranch: create, refresh };
}
