// Line icons drawn as inline SVG, so no icon font or outside request is needed.

const paths = {
    home: 'M3 11l9-8 9 8M5 10v10h5v-6h4v6h5V10',
    calendar: 'M4 6h16v14H4zM4 10h16M8 3v4M16 3v4',
    users: 'M16 20v-2a4 4 0 00-4-4H6a4 4 0 00-4 4v2M9 10a4 4 0 100-8 4 4 0 000 8M22 20v-2a4 4 0 00-3-3.9M16 2.1a4 4 0 010 7.8',
    doctor: 'M12 12a4 4 0 100-8 4 4 0 000 8M4 21v-1a6 6 0 0112 0v1M18 8v6M15 11h6',
    wallet: 'M3 7h18v13H3zM3 7l13-4v4M17 14h.01',
    box: 'M21 8l-9-5-9 5 9 5 9-5zM3 8v8l9 5 9-5V8M12 13v8',
    file: 'M14 3H6v18h12V7zM14 3v4h4M9 13h6M9 17h6',
    flask: 'M9 3h6M10 3v6l-5 9a2 2 0 002 3h10a2 2 0 002-3l-5-9V3',
    chart: 'M4 20V10M10 20V4M16 20v-7M22 20H2',
    megaphone: 'M3 11v2l13 5V6L3 11zM16 8a4 4 0 010 8M7 13l1 6h3l-1-5',
    settings: 'M12 15a3 3 0 100-6 3 3 0 000 6zM19 12a7 7 0 00-.1-1.2l2-1.6-2-3.4-2.4 1a7 7 0 00-2-1.2L14 3h-4l-.5 2.6a7 7 0 00-2 1.2l-2.4-1-2 3.4 2 1.6a7 7 0 000 2.4l-2 1.6 2 3.4 2.4-1a7 7 0 002 1.2L10 21h4l.5-2.6a7 7 0 002-1.2l2.4 1 2-3.4-2-1.6c.1-.4.1-.8.1-1.2z',
    bell: 'M18 8a6 6 0 10-12 0c0 7-3 9-3 9h18s-3-2-3-9M13.7 21a2 2 0 01-3.4 0',
    help: 'M12 22a10 10 0 100-20 10 10 0 000 20zM9.1 9a3 3 0 015.8 1c0 2-3 3-3 3M12 17h.01',
    sun: 'M12 17a5 5 0 100-10 5 5 0 000 10zM12 1v2M12 21v2M4.2 4.2l1.4 1.4M18.4 18.4l1.4 1.4M1 12h2M21 12h2M4.2 19.8l1.4-1.4M18.4 5.6l1.4-1.4',
    moon: 'M21 12.8A9 9 0 1111.2 3a7 7 0 009.8 9.8z',
    chevron: 'M9 18l6-6-6-6',
    building: 'M4 21V3h11v18M15 9h5v12M8 7h3M8 11h3M8 15h3M2 21h20',
    check: 'M20 6L9 17l-5-5',
    logout: 'M9 21H5V3h4M16 17l5-5-5-5M21 12H9',
    user: 'M20 21v-2a4 4 0 00-4-4H8a4 4 0 00-4 4v2M12 11a4 4 0 100-8 4 4 0 000 8',
    more: 'M4 6h16M4 12h16M4 18h16',
    phone: 'M22 16.9v3a2 2 0 01-2.2 2 19.8 19.8 0 01-8.6-3.1 19.5 19.5 0 01-6-6A19.8 19.8 0 012.1 4.2 2 2 0 014.1 2h3a2 2 0 012 1.7c.1 1 .4 1.9.7 2.8a2 2 0 01-.5 2.1L8 9.9a16 16 0 006 6l1.3-1.3a2 2 0 012.1-.4c.9.3 1.8.6 2.8.7a2 2 0 011.7 2z',
    mail: 'M4 4h16v16H4zM4 6l8 7 8-7',
    chat: 'M21 12a8 8 0 01-11.9 7L3 21l2-6A8 8 0 1121 12z',
    x: 'M18 6L6 18M6 6l12 12',
} as const;

/** The names of the available icons. */
export type IconName = keyof typeof paths;

/** One icon, sized by the surrounding font size. */
export function Icon({ name, className }: { name: IconName; className?: string }) {
    return (
        <svg viewBox="0 0 24 24" width="1.25em" height="1.25em" fill="none" stroke="currentColor" strokeWidth="1.8" strokeLinecap="round" strokeLinejoin="round" aria-hidden="true" className={className}>
            <path d={paths[name]} />
        </svg>
    );
}
