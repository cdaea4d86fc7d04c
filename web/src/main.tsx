// Start-up: settings, backend client, branding before the first draw, then the page and its worker.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@fontsource/inter/latin-400.css';
import '@fontsource/inter/latin-500.css';
import '@fontsource/inter/latin-600.css';
import '@fontsource/inter/latin-700.css';
import '@fontsource/inter/latin-800.css';
import './styles.css';
import { loadConfig } from './lib/config';
import { initBackend } from './lib/backend';
import { prefetchBranding } from './frame/branding';
import { App } from './frame/App';

function registerServiceWorker(): void {
    if (!('serviceWorker' in navigator)) return;
    const register = () => navigator.serviceWorker.register('/sw.js').catch(() => undefined);
    if (document.readyState === 'complete') register();
    else window.addEventListener('load', register, { once: true });
}

async function start(): Promise<void> {
    const root = createRoot(document.getElementById('root') as HTMLElement);
    const settings = await loadConfig();
    if (!settings.ok) {
        root.render(<p className="startup-error">Kavinora could not start: {settings.error.message}</p>);
        return;
    }
    initBackend(settings.value);
    await prefetchBranding();
    root.render(
        <StrictMode>
            <App />
        </StrictMode>,
    );
    registerServiceWorker();
}

void start();
