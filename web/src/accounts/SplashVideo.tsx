// The logo video played once per browser session when the workspace opens.
import { useEffect, useState } from 'react';

/** Browser-session key set once the splash has played. */
export const SPLASH_KEY = 'splash_shown';

/** A white layer with the video; gone when it ends, fails, or after 7 seconds. */
export function SplashVideo() {
    const [visible, setVisible] = useState(() => window.sessionStorage.getItem(SPLASH_KEY) !== '1');
    useEffect(() => {
        if (!visible) return undefined;
        window.sessionStorage.setItem(SPLASH_KEY, '1');
        const timer = window.setTimeout(() => setVisible(false), 7000);
        return () => window.clearTimeout(timer);
    }, [visible]);
    if (!visible) return null;
    const hide = () => setVisible(false);
    return (
        <div className="splash" data-testid="splash">
            <video src="/assets/video/kavinora-logo-loading.webm" muted playsInline autoPlay onEnded={hide} onError={hide} />
        </div>
    );
}
