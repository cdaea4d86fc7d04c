// The WhatsApp one-time-code widget: loads the provider's script once and wraps its calls.
import { backend } from '../lib/backend';
import { config } from '../lib/config';
import { fail, ok, type Result } from '../lib/result';

type Callback = (data: unknown) => void;

/** The functions the widget script puts on the page. */
type WidgetWindow = Window & {
    initSendOTP?: (options: Record<string, unknown>) => void;
    sendOtp?: (identifier: string, success: Callback, failure: Callback) => void;
    verifyOtp?: (code: string, success: Callback, failure: Callback, requestId?: string) => void;
};

const page = (): WidgetWindow => window as WidgetWindow;

/** Adds a script element once per id; resolves when it loads, false when it fails. */
export function addWidgetScript(src: string, id: string): Promise<boolean> {
    if (!src) return Promise.resolve(false);
    const existing = document.getElementById(id);
    if (existing) return Promise.resolve(true);
    return new Promise((resolve) => {
        const script = document.createElement('script');
        script.id = id;
        script.src = src;
        script.async = true;
        script.onload = () => resolve(true);
        script.onerror = () => {
            script.remove();
            resolve(false);
        };
        document.head.appendChild(script);
    });
}

/** Calls the widget's initSendOTP with the deployment's identifier and token. */
export function initWidget(success: Callback = () => undefined, failure: Callback = () => undefined): boolean {
    const init = page().initSendOTP;
    if (!init) return false;
    const settings = config();
    init({ widgetId: settings.otpWidgetId, tokenAuth: settings.otpTokenAuth, exposeMethods: true, success, failure });
    return true;
}

const waitForSendOtp = (): Promise<boolean> =>
    new Promise((resolve) => {
        const started = Date.now();
        const timer = window.setInterval(() => {
            if (page().sendOtp || Date.now() - started >= 5000) {
                window.clearInterval(timer);
                resolve(Boolean(page().sendOtp));
            }
        }, 100);
    });

let loading: Promise<Result<null>> | null = null;

async function load(): Promise<Result<null>> {
    const settings = config();
    const loaded =
        (await addWidgetScript(settings.otpScriptUrl, 'otp-widget-primary')) ||
        (await addWidgetScript(settings.otpScriptFallbackUrl, 'otp-widget-fallback'));
    if (!loaded) return fail('Could not load MSG91 widget script.');
    if (!initWidget()) return fail('MSG91 widget script loaded but initSendOTP is missing.');
    if (!(await waitForSendOtp())) return fail('MSG91 widget initialized but sendOtp never became available.');
    return ok(null);
}

/** Loads the widget at most once per page; later calls share the first outcome. */
export function loadOtpWidget(): Promise<Result<null>> {
    loading ??= load();
    return loading;
}

/** Whether the widget script has put its start function on the page. */
export const widgetLoaded = (): boolean => Boolean(page().initSendOTP || page().sendOtp);

/** Whether the widget's functions are on the page. */
export const widgetReady = (): boolean => Boolean(page().sendOtp);

/** The text a widget success or failure carries (the request id or verification token). */
export function widgetText(data: unknown): string {
    if (typeof data === 'string') return data;
    if (data && typeof data === 'object' && 'message' in data) return String((data as { message: unknown }).message);
    return '';
}

/** Sends a code to a phone written as digits with country code; yields the request id. */
export function sendOtp(phone: string): Promise<Result<string>> {
    const send = page().sendOtp;
    if (!send) return Promise.resolve(fail('Widget not loaded yet.'));
    return new Promise((resolve) => {
        send(phone, (data) => resolve(ok(widgetText(data))), (data) => resolve(fail(widgetText(data) || 'Could not send code.')));
    });
}

/** Checks a code; yields the verification token the server accepts as proof. */
export function verifyOtp(code: string, requestId?: string): Promise<Result<string>> {
    const verify = page().verifyOtp;
    if (!verify) return Promise.resolve(fail('Widget not loaded yet.'));
    return new Promise((resolve) => {
        verify(code, (data) => resolve(ok(widgetText(data))), (data) => resolve(fail(widgetText(data) || 'Incorrect or expired code.')), requestId);
    });
}

/** What a confirmed phone is for: the procedure that later accepts the proof. */
export type PhonePurpose = 'master_password' | 'recovery_phone';

/** Has the server check the widget's verification token and record the proof for `purpose`. */
export async function confirmPhone(token: string, purpose: PhonePurpose): Promise<Result<null>> {
    const { data, error } = await backend().functions.invoke('confirm-phone', { body: { token, purpose } });
    return !error && data?.verified === true ? ok(null) : fail('Incorrect or expired code.');
}
