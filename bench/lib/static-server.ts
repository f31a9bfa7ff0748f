// The built pages (dist/) over HTTP on 127.0.0.1, for the Chromium peer. With `headScript`,
// every HTML page gets that script first in its head, before the page's own modules.
import { readFile } from "node:fs/promises";
import { createServer, type Server } from "node:http";
import type { AddressInfo } from "node:net";
import { extname, join, normalize } from "node:path";

const types: Record<string, string> = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".css": "text/css",
  ".woff2": "font/woff2",
  ".svg": "image/svg+xml",
  ".png": "image/png",
};

export interface StaticServer {
  origin: string;
  /** Paths served so far, in order. */
  served: string[];
  close(): Promise<void>;
}

/** Where the head script is served; no built file has this name. */
const headScriptPath = "/bench-head-script.js";

/** The page with a classic (blocking) script tag first in its head: it runs before any module. */
export function withHeadScript(html: string): string {
  return html.replace(/<head>/i, `<head><script src="${headScriptPath}"></script>`);
}

export async function serveFolder(root: string, headScript?: string): Promise<StaticServer> {
  const served: string[] = [];
  const body = async (path: string): Promise<string | Buffer> => {
    if (headScript !== undefined && path === headScriptPath) return headScript;
    const file = await readFile(join(root, path === "/" ? "index.html" : path));
    return headScript !== undefined && extname(path) === ".html"
      ? withHeadScript(file.toString("utf8"))
      : file;
  };
  const server: Server = createServer((request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url ?? "/", "http://x").pathname));
    if (path.includes("..")) return void response.writeHead(400).end();
    body(path).then(
      (content) => {
        served.push(path);
        response
          .writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream" })
          .end(content);
      },
      () => response.writeHead(404).end(),
    );
  });
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    served,
    close: () => new Promise<void>((resolve) => server.close(() => resolve())),
  };
}
