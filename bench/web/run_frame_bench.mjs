// Runs the browser build's frame benchmark in Node (V8, Chromium's engine):
//   node run_frame_bench.mjs BUILD_WEB_DIR
// The page is a stand-in that shows nothing and never makes a frame wait.
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import path from 'node:path';

const folder = path.resolve(process.argv[2] || 'build-web');
const createFrameBench = createRequire(import.meta.url)(path.join(folder, 'bench-web', 'irrgarten-frame-bench.js'));
const page = {
  showPicture() {},
  showCursor() {},
  pictureWaiting: () => false,
  nextAnimationFrame: () => Promise.resolve(),
  nextInput: () => new Promise(() => {}),
  end: () => new Promise(() => {}),
};
// The .wasm is handed over read: Node has fetch, which the loader then
// tries on a plain file path and fails.
const wasmBinary = readFileSync(path.join(folder, 'bench-web', 'irrgarten-frame-bench.wasm'));
await createFrameBench({ page, wasmBinary });
