// Follows a CSS media query.
import { useEffect, useState } from 'react';

/** True while the media query matches. */
export function useMediaQuery(query: string): boolean {
    const [matches, setMatches] = useState(() => window.matchMedia(query).matches);
    useEffect(() => {
        const list = window.matchMedia(query);
        const handleChange = () => setMatches(list.matches);
        handleChange();
        list.addEventListener('change', handleChange);
        return () => list.removeEventListener('change', handleChange);
    }, [query]);
    return matches;
}
