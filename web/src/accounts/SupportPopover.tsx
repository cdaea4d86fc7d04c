// The header's "Talk to support" button and pop-over.
import { useCallback, useRef, useState } from 'react';
import { config } from '../lib/config';
import { clickToChatUrl } from '../lib/rules/phone';
import { Icon } from '../ui/Icon';
import { useClickOutside } from '../ui/useClickOutside';

/** Offers WhatsApp chat, a call and an e-mail to the support team. */
export function SupportPopover() {
    const [open, setOpen] = useState(false);
    const ref = useRef<HTMLDivElement>(null);
    const close = useCallback(() => setOpen(false), []);
    useClickOutside(ref, open, close);
    const settings = config();
    return (
        <div className="support" ref={ref}>
            <button type="button" className="icon-button" title="Talk to support" aria-label="Talk to support" onClick={() => setOpen(!open)}>
                <Icon name="help" />
            </button>
            {open && (
                <div className="popover support-popover" role="dialog" aria-label="Talk to Support">
                    <p className="popover-heading">Talk to Support</p>
                    <p className="muted small">We're here to help with any error, setting up your clinic, or anything you're stuck on.</p>
                    <a className="btn btn-block" target="_blank" rel="noreferrer" href={clickToChatUrl(settings.supportWhatsapp, 'Hi Kavinora support team, I need help with the app.')}>
                        <Icon name="chat" /> Chat with Kavinora
                    </a>
                    <a className="btn btn-block" href={`tel:${settings.supportPhone}`}><Icon name="phone" /> Call</a>
                    <a className="btn btn-block" href={`mailto:${settings.supportEmail}`}><Icon name="mail" /> Email</a>
                </div>
            )}
        </div>
    );
}
