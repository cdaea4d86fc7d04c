// The dashboard page's frame: the once-per-session master-password gate before its content.
import { useEffect, useState } from 'react';
import { readSecurityRow, VERIFIED_FLAG, type SecurityRow } from './masterPassword';
import { UnlockDialog } from './UnlockDialog';
import { MasterPasswordSetup } from './MasterPasswordSetup';

type Gate = { kind: 'checking' } | { kind: 'locked' } | { kind: 'open' } | { kind: 'setup'; row: SecurityRow };

const passGate = (): Gate => {
    window.sessionStorage.setItem(VERIFIED_FLAG, '1');
    return { kind: 'open' };
};

/** Decides the gate from the clinic's settings row and the browser-session flag. */
async function runGate(): Promise<Gate> {
    const row = await readSecurityRow();
    if (!row) return passGate();
    if (row.master_password_set === true) {
        return window.sessionStorage.getItem(VERIFIED_FLAG) === '1' ? { kind: 'open' } : { kind: 'locked' };
    }
    passGate();
    return row.onboarding_dismissed === true ? { kind: 'open' } : { kind: 'setup', row };
}

/** The dashboard, guarded by the unlock dialog. */
export function DashboardPage() {
    const [gate, setGate] = useState<Gate>({ kind: 'checking' });
    useEffect(() => {
        let live = true;
        void runGate().then((next) => live && setGate(next));
        return () => {
            live = false;
        };
    }, []);
    return (
        <section className="page" aria-labelledby="dashboard-title">
            <h1 id="dashboard-title" className="page-title">Dashboard</h1>
            {gate.kind === 'locked' && <UnlockDialog onUnlocked={() => setGate({ kind: 'open' })} />}
            {gate.kind === 'setup' && (
                <MasterPasswordSetup row={gate.row} onClose={() => setGate({ kind: 'open' })} onSaved={() => setGate({ kind: 'open' })} />
            )}
        </section>
    );
}
