// A dismissible error line shown above a section's content.

/** Shows `message` with a close button; nothing while the message is empty. */
export function ErrorBar({ message, onClose }: { message: string; onClose: () => void }) {
    if (!message) return null;
    return (
        <div role="alert" className="error-bar">
            {message}
            <button type="button" className="link" aria-label="Close" onClick={onClose}>×</button>
        </div>
    );
}
