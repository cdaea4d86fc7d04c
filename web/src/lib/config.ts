// Deployment settings read at start-up from /config.json, so one build serves every deployment.
import { fail, ok, errorText, type Result } from './result';

/** Everything the frontend needs to know about the deployment it runs in. */
export type DeploymentConfig = {
    supabaseUrl: string;
    supabaseAnonKey: string;
    /** Hosted application address, shown by the desktop-only notice. */
    appUrl: string;
    otpWidgetId: string;
    otpTokenAuth: string;
    otpScriptUrl: string;
    otpScriptFallbackUrl: string;
    /** Six digits accepted while a clinic has no master password of its own. */
    defaultMasterPassword: string;
    supportWhatsapp: string;
    supportPhone: string;
    supportEmail: string;
    websiteUrl: string;
};

const optionalKeys = [
    'appUrl',
    'otpWidgetId',
    'otpTokenAuth',
    'otpScriptUrl',
    'otpScriptFallbackUrl',
    'defaultMasterPassword',
    'supportWhatsapp',
    'supportPhone',
    'supportEmail',
    'websiteUrl',
] as const;

/** Reads a raw JSON document into a config; the two service settings are required. */
export function parseConfig(raw: unknown, origin: string): Result<DeploymentConfig> {
    if (typeof raw !== 'object' || raw === null) return fail('config.json is not an object');
    const record = raw as Record<string, unknown>;
    const text = (key: string): string => {
        const value = record[key];
        return typeof value === 'string' ? value : '';
    };
    if (!text('supabaseUrl') || !text('supabaseAnonKey')) {
        return fail('config.json lacks supabaseUrl or supabaseAnonKey');
    }
    const config = {
        supabaseUrl: text('supabaseUrl'),
        supabaseAnonKey: text('supabaseAnonKey'),
    } as DeploymentConfig;
    for (const key of optionalKeys) config[key] = text(key);
    if (!config.appUrl) config.appUrl = origin;
    if (!config.websiteUrl) config.websiteUrl = config.appUrl;
    return ok(config);
}

let current: DeploymentConfig | null = null;

/** Fetches /config.json once at start-up. */
export async function loadConfig(): Promise<Result<DeploymentConfig>> {
    try {
        const response = await fetch('/config.json', { cache: 'no-store' });
        if (!response.ok) return fail(`config.json: HTTP ${response.status}`);
        const parsed = parseConfig(await response.json(), window.location.origin);
        if (parsed.ok) current = parsed.value;
        return parsed;
    } catch (thrown) {
        return fail(errorText(thrown));
    }
}

/** The loaded deployment settings; only valid after loadConfig succeeded. */
export function config(): DeploymentConfig {
    if (!current) throw new Error('deployment settings read before start-up loaded them');
    return current;
}
