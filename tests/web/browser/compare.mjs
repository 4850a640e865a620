// Tolerant comparison of two screenshots of the same screen made by different renderers (the
// native app and the browser): both are reduced to a grid of block averages over the same share
// of the picture, so a different pixel size, anti-aliasing or font hinting moves a block's colour a
// little, while a missing widget, a wrong screen or a blank canvas moves many blocks a lot.

// Mean RGB of each of cols x rows blocks of img, over the part of the picture given by rect (shares
// of the width and height, 0 to 1). Pixels are weighted by their alpha over black.
export function blockGrid(img, cols, rows, rect = { x0: 0, y0: 0, x1: 1, y1: 1 }) {
  const out = new Float64Array(cols * rows * 3);
  const px0 = rect.x0 * img.width;
  const py0 = rect.y0 * img.height;
  const bw = ((rect.x1 - rect.x0) * img.width) / cols;
  const bh = ((rect.y1 - rect.y0) * img.height) / rows;
  for (let by = 0; by < rows; ++by) {
    const y0 = Math.floor(py0 + by * bh);
    const y1 = Math.max(y0 + 1, Math.floor(py0 + (by + 1) * bh));
    for (let bx = 0; bx < cols; ++bx) {
      const x0 = Math.floor(px0 + bx * bw);
      const x1 = Math.max(x0 + 1, Math.floor(px0 + (bx + 1) * bw));
      let r = 0;
      let g = 0;
      let b = 0;
      let n = 0;
      for (let y = y0; y < y1 && y < img.height; ++y) {
        for (let x = x0; x < x1 && x < img.width; ++x) {
          const i = (y * img.width + x) * 4;
          const a = img.data[i + 3] / 255;
          r += img.data[i] * a;
          g += img.data[i + 1] * a;
          b += img.data[i + 2] * a;
          ++n;
        }
      }
      const o = (by * cols + bx) * 3;
      out[o] = r / Math.max(n, 1);
      out[o + 1] = g / Math.max(n, 1);
      out[o + 2] = b / Math.max(n, 1);
    }
  }
  return out;
}

// The largest channel difference of each block of two grids of the same shape.
export function blockDifferences(gridA, gridB) {
  if (gridA.length !== gridB.length) throw new Error('grids of different shapes');
  const out = new Float64Array(gridA.length / 3);
  for (let i = 0; i < out.length; ++i) {
    out[i] = Math.max(
      Math.abs(gridA[3 * i] - gridB[3 * i]),
      Math.abs(gridA[3 * i + 1] - gridB[3 * i + 1]),
      Math.abs(gridA[3 * i + 2] - gridB[3 * i + 2]),
    );
  }
  return out;
}

// How far apart two screenshots are: the mean block difference (0 to 255) and the share of blocks
// that differ by more than tolerance, over the blocks listed in only (all when null).
export function distance(a, b, { cols = 24, rows = 48, tolerance = 40, rect, only = null } = {}) {
  const diffs = blockDifferences(blockGrid(a, cols, rows, rect), blockGrid(b, cols, rows, rect));
  const blocks = only ?? diffs.map((_, i) => i);
  let sum = 0;
  let over = 0;
  for (const i of blocks) {
    sum += diffs[i];
    if (diffs[i] > tolerance) ++over;
  }
  const n = Math.max(blocks.length, 1);
  return { mean: sum / n, mismatched: over / n, blocks: blocks.length };
}

// The blocks where two screenshots differ by more than tolerance: where one screen shows something
// the other does not (the dots of one chord and not of another).
export function changedBlocks(a, b, { cols = 24, rows = 48, tolerance = 40, rect } = {}) {
  const diffs = blockDifferences(blockGrid(a, cols, rows, rect), blockGrid(b, cols, rows, rect));
  const out = [];
  diffs.forEach((d, i) => {
    if (d > tolerance) out.push(i);
  });
  return out;
}

// The mean colour of img within rect (shares of the width and height), as [r, g, b].
export function meanColour(img, rect) {
  const g = blockGrid(img, 1, 1, rect);
  return [g[0], g[1], g[2]];
}

// The part of img from (x, y) of width by height pixels (rounded, kept inside the image).
export function crop(img, x, y, width, height) {
  const x0 = Math.max(0, Math.round(x));
  const y0 = Math.max(0, Math.round(y));
  const w = Math.min(img.width - x0, Math.round(width));
  const h = Math.min(img.height - y0, Math.round(height));
  const data = Buffer.alloc(w * h * 4);
  for (let row = 0; row < h; ++row)
    img.data.copy(data, row * w * 4, ((y0 + row) * img.width + x0) * 4, ((y0 + row) * img.width + x0 + w) * 4);
  return { width: w, height: h, data };
}
