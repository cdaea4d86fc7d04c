// Literal substring searches in the filter syntax: wildcards escaped, values quoted in or=(...).

/**
 * The text as a LIKE pattern that matches only itself: "\", "%" and "_" are escaped. The filter
 * syntax also reads "*" as "%", which no escape survives, so a typed "*" becomes "_" (any one
 * character, the closest literal match available).
 */
export function escapeLike(text: string): string {
    return text.replace(/[\\%_]/g, (char) => `\\${char}`).replace(/\*/g, '_');
}

/** The pattern for `ilike` that finds the text anywhere: "%" + escaped text + "%". */
export function containsPattern(text: string): string {
    return `%${escapeLike(text)}%`;
}

/** A value quoted for a logic tree such as or=(...), with "\" and '"' backslash-escaped inside. */
export function quoteFilterValue(value: string): string {
    return `"${value.replace(/[\\"]/g, (char) => `\\${char}`)}"`;
}

/** An or=(...) body matching rows where any of `columns` contains the text, ignoring case. */
export function anyColumnContains(columns: readonly string[], text: string): string {
    const value = quoteFilterValue(containsPattern(text));
    return columns.map((column) => `${column}.ilike.${value}`).join(',');
}
