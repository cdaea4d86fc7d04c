// Pure rule of the install banner: which variant, if any, to show.

/** Local preferences key set to "1" once the banner was dismissed. */
export const INSTALL_DISMISSED_KEY = 'kavinora_install_banner_dismissed';

/** The browser's kept install-prompt event. */
export type InstallPromptEvent = Event & {
    prompt: () => Promise<void>;
    userChoice: Promise<{ outcome: string }>;
};

/** What the banner shows: nothing, Apple's manual steps, or the install button. */
export type InstallVariant = 'none' | 'apple' | 'prompt';

/** Chooses the variant; a kept prompt wins over the Apple text. */
export function installBannerVariant(state: {
    standalone: boolean;
    dismissed: boolean;
    hasPrompt: boolean;
    userAgent: string;
}): InstallVariant {
    if (state.standalone || state.dismissed) return 'none';
    if (state.hasPrompt) return 'prompt';
    return /iphone|ipad|ipod/i.test(state.userAgent) ? 'apple' : 'none';
}
