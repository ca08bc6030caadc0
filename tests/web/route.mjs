// The keys (irrgarten-shot's names) that walk a maze from its entrance to
// its exit and out, in grid mode, read from the text of its map (as
// irrgarten-shot writes it): the one path of a perfect maze, which the
// arrows show.
export function routeKeys(mapText) {
  const rows = mapText.split('\n').map((row) => Array.from(row));
  const at = (row, column) => (rows[row - 1] && rows[row - 1][column - 1]) || ' ';
  if (at(1, 1) !== '┌') throw new Error('no maze map in the text');
  const n = (rows[0].length - 1) / 2;
  let m = 0;
  rows.forEach((row, i) => { if (row[0] === '└') m = i / 2; });
  let entrance = 0, exit = 0;
  for (let x = 1; x <= n; ++x) {
    if (at(1, 2 * x) === ' ') entrance = x;
    if (at(2 * m + 1, 2 * x) === ' ') exit = x;
  }
  if (!entrance || !exit) throw new Error('no entrance or exit in the map');
  // Headings 0 = +x, 1 = +y, 2 = -x, 3 = -y; a turn to the right adds one.
  const step = [[1, 0], [0, 1], [-1, 0], [0, -1]];
  const open = (x, y, d) => {
    const [nx, ny] = [x + step[d][0], y + step[d][1]];
    if (nx < 1 || nx > n || ny < 1 || ny > m) return false;
    const [row, column] = [[2 * y, 2 * x + 1], [2 * y + 1, 2 * x], [2 * y, 2 * x - 1], [2 * y - 1, 2 * x]][d];
    return at(row, column) === ' ';
  };
  const cameFrom = new Map([[`${entrance},1`, -1]]);
  const queue = [[entrance, 1]];
  while (queue.length) {
    const [x, y] = queue.shift();
    for (let d = 0; d < 4; ++d) {
      const next = `${x + step[d][0]},${y + step[d][1]}`;
      if (open(x, y, d) && !cameFrom.has(next)) {
        cameFrom.set(next, d);
        queue.push([x + step[d][0], y + step[d][1]]);
      }
    }
  }
  if (!cameFrom.has(`${exit},${m}`)) throw new Error('the exit cannot be reached');
  const moves = [1];  // the last one leaves through the exit
  for (let [x, y] = [exit, m]; cameFrom.get(`${x},${y}`) !== -1;) {
    const d = cameFrom.get(`${x},${y}`);
    moves.unshift(d);
    x -= step[d][0];
    y -= step[d][1];
  }
  const keys = ['e'];  // grid mode: steps of one cell, quarter turns
  let facing = 1;
  for (const d of moves) {
    const turn = (d - facing + 4) % 4;
    if (turn === 1) keys.push('right');
    if (turn === 2) keys.push('right', 'right');
    if (turn === 3) keys.push('left');
    keys.push('up');
    facing = d;
  }
  return keys;
}
