// Makes the game's long recordings (the music) with a copy of the module of its own, off the
// page's thread: making them there would stall the page for as long as they take. The page posts
// {name, seconds, rate} for each and gets back {name, samples} (the samples' buffer moved, not copied),
// or {name, error} when the module cannot be had.
'use strict';

importScripts('letterloft_web.js');
const made = LetterloftModule();

onmessage = async ({data}) => {
  let M;
  try {
    M = await made;
  } catch (e) {
    postMessage({name: data.name, error: String(e)});
    return;
  }
  const bytes = new TextEncoder().encode(data.name);
  const name = M._malloc(bytes.length + 1);
  M.HEAPU8.set(bytes, name);
  M.HEAPU8[name + bytes.length] = 0;
  const at = M._ll_synthesise(name, data.seconds, data.rate) >> 2;
  M._free(name);
  const samples = M.HEAPF32.slice(at, at + M._ll_synthesised_size());
  postMessage({name: data.name, samples}, [samples.buffer]);
};
