// How operation arguments are written into request paths.

/**
 * One path parameter as a URI component. An empty text, "." and ".." are
 * refused: URL parsers resolve such a segment away, and the request would reach
 * another resource.
 */
export function pathParam(value: string): string {
  if (value === "" || value === "." || value === "..") {
    throw new Error(`invalid path parameter ${JSON.stringify(value)}`);
  }
  return encodeURIComponent(value);
}

/** application/x-www-form-urlencoded, in the order given; absent values are left out. */
export function formQuery(params: ReadonlyArray<readonly [string, string | null | undefined]>): string {
  const present = params.filter((p): p is readonly [string, string] => p[1] !== null && p[1] !== undefined);
  return new URLSearchParams(present.map(([k, v]) => [k, v])).toString();
}
