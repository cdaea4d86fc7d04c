// The branding pre-fetch run before the first draw: the signed-in user's clinic colours and icon.
import { backend } from '../lib/backend';
import { currentClinicId } from '../accounts/api';
import { applyFavicon, applyPalette } from './theme';

/** Applies the current clinic's colours and favicon; every failure leaves the defaults. */
export async function prefetchBranding(): Promise<void> {
    try {
        const { data } = await backend().auth.getSession();
        const userId = data.session?.user.id;
        if (!userId) return;
        const clinicId = await currentClinicId(userId);
        if (!clinicId) return;
        const { data: rows } = await backend()
            .from('clinic_settings')
            .select('primary_color, secondary_color, logo_url, favicon_url')
            .eq('clinic_id', clinicId)
            .limit(1);
        const row = rows?.[0];
        if (!row) return;
        applyPalette(row.primary_color, row.secondary_color);
        applyFavicon(row.favicon_url);
    } catch {
        // The application starts with the default theme whatever went wrong here.
    }
}
