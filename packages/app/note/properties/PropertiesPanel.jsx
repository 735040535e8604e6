import { useMemo, useState } from 'react';
import { parseFrontMatter } from '../../workspace/notes/frontmatter.js';
import { ChevronIcon, PlusIcon } from '../../ui/icons.jsx';
import { NewPropertyRow } from './NewPropertyRow.jsx';
import { PropertyRow } from './PropertyRow.jsx';
import { propertyDefault } from './property-kinds.js';
import { propertyNameProblem } from './property-names.js';
import { writeFrontMatter } from './write-front-matter.js';
import { useNoteContent } from '../use-note-content.js';

const isClosingLine = (line) => line.trim() === '---' || line.trim() === '...';

/** The text up to the block's closing line: all that the rows come from, so typing below it costs nothing. */
function blockHead(text) {
  if (!text.startsWith('---\n')) return '';
  for (let at = text.indexOf('\n'); at >= 0; ) {
    const next = text.indexOf('\n', at + 1);
    if (isClosingLine(text.slice(at + 1, next < 0 ? undefined : next))) return next < 0 ? text : text.slice(0, next + 1);
    at = next;
  }
  return '';
}

function AddButton({ onClick }) {
  return (
    <button type="button" className="props-add" onClick={onClick}>
      <PlusIcon /> Ajouter une propriété
    </button>
  );
}

/**
 * The note's front-matter properties as typed rows, above the editor; every edit rewrites the
 * block from the entries shown, carrying over the lines the parser keeps verbatim.
 */
export function PropertiesPanel({ noteId, content, onNavigate, readMode = false }) {
  const [collapsed, setCollapsed] = useState(false);
  const [adding, setAdding] = useState(false);
  const head = blockHead(String(content ?? ''));
  const { exists, entries } = useMemo(() => parseFrontMatter(head), [head]);
  const rows = entries.map((entry, index) => ({ entry, index })).filter(({ entry }) => entry.kind === 'prop');

  const write = (change) => writeFrontMatter(noteId, change(entries.slice()));
  const setProp = (index, prop) => write((next) => next.map((entry, i) => (i === index ? { kind: 'prop', prop } : entry)));
  const edits = {
    value: (index, value) => setProp(index, { ...entries[index].prop, value }),
    // Answers why a name is refused, or null once renamed.
    rename: (index, name) => {
      const problem = propertyNameProblem(name, entries, index);
      if (!problem) setProp(index, { ...entries[index].prop, key: name.trim() });
      return problem;
    },
    remove: (index) => write((next) => next.filter((_, i) => i !== index)),
    add: (name, type) => {
      if (String(name).trim() === '') {
        setAdding(false);
        return null;
      }
      const problem = propertyNameProblem(name, entries);
      if (problem) return problem;
      setAdding(false);
      write((next) => [...next, { kind: 'prop', prop: { key: name.trim(), value: propertyDefault(type) } }]);
      return null;
    },
  };

  if (!exists && !adding) {
    if (readMode) return null;
    return (
      <div className="props-panel props-panel-seed">
        <AddButton onClick={() => setAdding(true)} />
      </div>
    );
  }
  return (
    <section className="props-panel" aria-label="Propriétés de la note">
      <button type="button" className="props-head" aria-expanded={!collapsed} onClick={() => setCollapsed((was) => !was)}>
        <ChevronIcon open={!collapsed} className={collapsed ? undefined : 'open'} />
        Propriétés
        {collapsed && rows.length > 0 && <span className="props-count">{rows.length}</span>}
      </button>
      {!collapsed && (
        <div className="props-rows">
          {rows.map(({ entry, index }) => (
            <PropertyRow
              key={`${index}:${entry.prop.key}`}
              prop={entry.prop}
              onValue={(value) => edits.value(index, value)}
              onRename={(name) => edits.rename(index, name)}
              onRemove={() => edits.remove(index)}
              onNavigate={onNavigate}
            />
          ))}
          {adding ? <NewPropertyRow onSubmit={edits.add} onCancel={() => setAdding(false)} /> : <AddButton onClick={() => setAdding(true)} />}
        </div>
      )}
    </section>
  );
}

/** The panel of a note, following the note's front matter as it changes: typing in the body renders nothing. */
export function NotePropertiesPanel({ noteId, onNavigate }) {
  const content = useNoteContent(noteId, blockHead);
  return <PropertiesPanel key={noteId} noteId={noteId} content={content} onNavigate={onNavigate} readMode={false} />;
}
