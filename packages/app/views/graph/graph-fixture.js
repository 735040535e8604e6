/** A small link graph for the graph tests: two linked notes, an isolated one, one linking to an archived note. */
export const SAMPLE_GRAPH = Object.freeze({
  nodes: [
    { id: 'a', title: 'Projet', links: 2 },
    { id: 'b', title: 'Prose', links: 1 },
    { id: 'c', title: 'Seule', links: 0 },
    { id: 'd', title: 'Vers archivée', links: 1 },
  ],
  edges: [{ source: 'a', target: 'b' }],
});
