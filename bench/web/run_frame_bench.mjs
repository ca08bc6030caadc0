// Runs the browser build's frame benchmark in Node (V8, Chromium's engine):
//   node run_frame_bench.mjs BUILD_WEB_DIR
// The page is a stand-in that shows nothing and never makes a frame wait.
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
await createFrameBench({ page });
