// The "Install Kavinora" banner on small screens of the web application.
import { useEffect, useState } from 'react';
import { installBannerVariant, INSTALL_DISMISSED_KEY, type InstallPromptEvent } from './install';

/** Offers installing the web application; hidden once dismissed or when already installed. */
export function InstallBanner() {
    const [prompt, setPrompt] = useState<InstallPromptEvent | null>(null);
    const [dismissed, setDismissed] = useState(
        () => window.localStorage.getItem(INSTALL_DISMISSED_KEY) === '1',
    );

    useEffect(() => {
        const handlePrompt = (event: Event) => {
            event.preventDefault();
            setPrompt(event as InstallPromptEvent);
        };
        window.addEventListener('beforeinstallprompt', handlePrompt);
        return () => window.removeEventListener('beforeinstallprompt', handlePrompt);
    }, []);

    const standalone =
        window.matchMedia?.('(display-mode: standalone)').matches ||
        (navigator as Navigator & { standalone?: boolean }).standalone === true;
    const variant = installBannerVariant({
        standalone,
        dismissed,
        hasPrompt: prompt !== null,
        userAgent: navigator.userAgent,
    });
    if (variant === 'none') return null;

    const dismiss = () => {
        window.localStorage.setItem(INSTALL_DISMISSED_KEY, '1');
        setDismissed(true);
    };
    const handleInstall = async () => {
        if (!prompt) return;
        await prompt.prompt();
        await prompt.userChoice;
        setPrompt(null);
        dismiss();
    };

    return (
        <div className="install-banner" role="region" aria-label="Install Kavinora">
            <div>
                <strong>Install Kavinora</strong>
                <p>
                    {variant === 'apple'
                        ? 'Tap the Share icon below, then "Add to Home Screen" for quick, full-screen access.'
                        : 'Add it to your home screen for quick, full-screen access.'}
                </p>
            </div>
            {variant === 'prompt' && (
                <button type="button" className="btn btn-brand" onClick={handleInstall}>
                    Install
                </button>
            )}
            <button type="button" className="install-close" aria-label="Dismiss" onClick={dismiss}>
                ×
            </button>
        </div>
    );
}
