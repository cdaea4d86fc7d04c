// A spinner, full screen or inline.

/** A rotating ring; `full` centres it on the whole screen. */
export function Spinner({ full = false }: { full?: boolean }) {
    const ring = <span className="spinner" role="progressbar" aria-label="Loading" />;
    return full ? <div className="spinner-screen">{ring}</div> : ring;
}
