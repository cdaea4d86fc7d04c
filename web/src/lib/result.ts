// The Result value every backend call returns, and the one mapping from client errors to it.

/** A failure as screens show it: the service's message plus its code when it gave one. */
export type AppError = { message: string; code?: string };

/** A value or an error; backend calls return this instead of throwing. */
export type Result<T> = { ok: true; value: T } | { ok: false; error: AppError };

/** Wraps a successful value. */
export const ok = <T>(value: T): Result<T> => ({ ok: true, value });

/** Wraps a failure message (and optional code). */
export const fail = <T = never>(message: string, code?: string): Result<T> => ({
    ok: false,
    error: code === undefined ? { message } : { message, code },
});

type ClientError = { message?: string; code?: string } | null | undefined;

/** Maps the client's `{data, error}` pair to a Result. */
export function fromResponse<T>(response: { data: T; error: ClientError }): Result<T> {
    if (response.error) {
        return fail(response.error.message ?? 'Unknown error', response.error.code);
    }
    return ok(response.data);
}

/** Turns anything thrown by a browser API into an AppError message. */
export function errorText(thrown: unknown): string {
    if (thrown instanceof Error) return thrown.message;
    return typeof thrown === 'string' ? thrown : 'Unknown error';
}
