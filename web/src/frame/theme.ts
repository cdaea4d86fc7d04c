// Applies the clinic's branding and the light or dark appearance to the document.
import { paletteProperties } from './palette';

/** The product's own colours, favicon and title. */
export const defaultBranding = {
    primary: '#1c284a',
    secondary: '#273d82',
    textPrimary: '#171C1A',
    textSecondary: '#737C78',
    favicon: '/assets/images/kavinora-favicon-v2.png',
    title: 'Kavinora',
} as const;

/** Local preferences key of the appearance. */
export const THEME_KEY = 'kavinora-theme';

const setProperties = (props: Record<string, string>) => {
    const style = document.documentElement.style;
    for (const [name, value] of Object.entries(props)) style.setProperty(name, value);
};

/** Sets the shade scales for each colour given, leaving the other palette as it is. */
export function applyPalette(primary?: string | null, secondary?: string | null): void {
    if (primary) setProperties(paletteProperties('primary', primary));
    if (secondary) setProperties(paletteProperties('secondary', secondary));
}

/** Sets the two body text colours. */
export function applyTextColours(primary: string, secondary: string): void {
    setProperties({ '--color-text-primary': primary, '--color-text-secondary': secondary });
}

/** Replaces every icon link with one PNG icon at `url` (the default favicon when none). */
export function applyFavicon(url?: string | null): void {
    document.querySelectorAll("link[rel~='icon']").forEach((link) => link.remove());
    const link = document.createElement('link');
    link.rel = 'icon';
    link.type = 'image/png';
    link.href = url || defaultBranding.favicon;
    document.head.appendChild(link);
}

/** Back to the product's own colours, favicon and title. */
export function resetBranding(): void {
    applyPalette(defaultBranding.primary, defaultBranding.secondary);
    applyTextColours(defaultBranding.textPrimary, defaultBranding.textSecondary);
    applyFavicon(null);
    document.title = defaultBranding.title;
}

/** The stored appearance; anything but "dark" counts as light. */
export function storedAppearance(): 'light' | 'dark' {
    return window.localStorage.getItem(THEME_KEY) === 'dark' ? 'dark' : 'light';
}

/** Sets or removes the "dark" class on the document root. */
export function showAppearance(mode: 'light' | 'dark'): void {
    document.documentElement.classList.toggle('dark', mode === 'dark');
}

/** Stores and shows an appearance. */
export function setAppearance(mode: 'light' | 'dark'): void {
    window.localStorage.setItem(THEME_KEY, mode);
    showAppearance(mode);
}
