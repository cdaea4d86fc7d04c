// Runs a search 250 ms after the last keystroke; an empty text clears the results at once.
import { useEffect, useState } from 'react';
import { SEARCH_DELAY_MS } from '../registry/useDebounced';

/** Results of `search(text)` for the settled, trimmed text, and whether a search runs. */
export function useSearchAfterPause<T>(text: string, search: (text: string) => Promise<T[]>) {
    const [results, setResults] = useState<T[]>([]);
    const [searching, setSearching] = useState(false);
    useEffect(() => {
        const trimmed = text.trim();
        if (trimmed === '') {
            setResults([]);
            return;
        }
        let live = true;
        const timer = setTimeout(() => {
            setSearching(true);
            void search(trimmed).then((found) => {
                if (!live) return;
                setResults(found);
                setSearching(false);
            });
        }, SEARCH_DELAY_MS);
        return () => {
            live = false;
            clearTimeout(timer);
        };
        // The search function is the caller's stable reader of one table.
        // eslint-disable-next-line react-hooks/exhaustive-deps
    }, [text]);
    return { results, searching };
}
