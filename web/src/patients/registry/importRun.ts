// Runs an import: one schema-tolerant insert per ready row, counting failures and going on.
import { createPatient } from './api';
import { importRecord, type ImportRow } from './csv';

/** A row that failed, by its position among the ready rows (from 1). */
export type FailedRow = { index: number; name: string; message: string };

/** Inserts the rows one after another; reports progress after each. */
export async function runImport(
    rows: readonly ImportRow[],
    rootClinicId: string,
    onProgress: (done: number) => void,
): Promise<{ imported: number; failed: FailedRow[] }> {
    let imported = 0;
    const failed: FailedRow[] = [];
    for (const [i, row] of rows.entries()) {
        const result = await createPatient(importRecord(row), rootClinicId);
        if (result.ok) imported += 1;
        else failed.push({ index: i + 1, name: row.name, message: result.error.message });
        onProgress(i + 1);
    }
    return { imported, failed };
}
