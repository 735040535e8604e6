// The commands of the slash menu, in menu order, and the sections they are shown under.
import {
  Bold, Calendar, Clock, Code, Hash, Heading1, Heading2, Heading3, Image, Italic, Link, Link2, List,
  ListCollapse, ListOrdered, Minus, Quote, Sparkles, SquareCheck, SquareCode, Strikethrough, Table, Type,
} from 'lucide';
import { keyLabel } from '../../platform/key-labels.js';

/** The headings of the menu with their sort order, by section key. */
export const SLASH_SECTIONS = Object.freeze({
  ia: { name: 'Suggestions', rank: 0 },
  base: { name: 'Blocs de base', rank: 1 },
  format: { name: 'Mise en forme', rank: 2 },
  media: { name: 'Médias et blocs', rank: 3 },
  liens: { name: 'Liens entre notes', rank: 4 },
  inserer: { name: 'Insérer', rank: 5 },
});

const todayInFrench = () => new Date().toLocaleDateString('fr-FR', { day: 'numeric', month: 'long', year: 'numeric' });
const nowInFrench = () => new Date().toLocaleTimeString('fr-FR', { hour: '2-digit', minute: '2-digit' });

const command = (label, detail, icon, section, keywords, rest = {}) =>
  Object.freeze({ label, detail, icon, section, keywords, block: false, reopen: false, ...rest });

/** Every command in menu order; `insert` is a text or a function giving it when applied. */
export const SLASH_COMMANDS = Object.freeze([
  command('Demander à l’IA', keyLabel('⌘J'), Sparkles, 'ia', ['ia', 'ai', 'assistant', 'reformuler', 'resumer', 'corriger'], { action: 'ai' }),
  command('Texte', '', Type, 'base', ['texte', 'paragraphe', 'text', 'normal'], { action: 'plain' }),
  command('Titre 1', '#', Heading1, 'base', ['h1', 'titre 1', 'heading 1'], { insert: '# ', block: true }),
  command('Titre 2', '##', Heading2, 'base', ['h2', 'titre 2', 'heading 2'], { insert: '## ', block: true }),
  command('Titre 3', '###', Heading3, 'base', ['h3', 'titre 3', 'heading 3'], { insert: '### ', block: true }),
  command('Liste à puces', '-', List, 'base', ['liste', 'puces', 'bullet', 'ul'], { insert: '- ', block: true }),
  command('Liste numérotée', '1.', ListOrdered, 'base', ['liste numerotee', 'nombres', 'ordered', 'ol'], { insert: '1. ', block: true }),
  command('Liste de tâches', '[]', SquareCheck, 'base', ['case a cocher', 'tache', 'todo', 'checkbox'], { insert: '- [ ] ', block: true }),
  command('Menu déroulant', ':::', ListCollapse, 'base', ['toggle', 'menu deroulant', 'depliant', 'details', 'accordeon', 'pliable'], {
    insert: ':::toggle Titre\nContenu du menu\n:::\n',
    select: [10, 15],
    block: true,
  }),
  command('Citation', '>', Quote, 'base', ['citation', 'quote', 'blockquote'], { insert: '> ', block: true }),
  command('Séparateur', '---', Minus, 'base', ['separateur', 'hr', 'divider', 'ligne'], { insert: '---\n', block: true }),
  command('Gras', keyLabel('⌘B'), Bold, 'format', ['gras', 'bold', 'b'], { insert: '**texte**', select: [2, 7] }),
  command('Italique', keyLabel('⌘I'), Italic, 'format', ['italique', 'italic', 'i'], { insert: '*texte*', select: [1, 6] }),
  command('Barré', '~~', Strikethrough, 'format', ['barre', 'strikethrough', 'raye'], { insert: '~~texte~~', select: [2, 7] }),
  command('Code en ligne', '`', Code, 'format', ['code', 'inline', 'mono'], { insert: '`code`', select: [1, 5] }),
  command('Lien', '[ ]( )', Link, 'format', ['lien', 'link', 'url', 'hyperlien'], { insert: '[texte](https://)', select: [1, 6] }),
  command('Bloc de code', '```', SquareCode, 'media', ['bloc de code', 'codeblock', 'fence', 'snippet'], {
    insert: '```\n\n```',
    cursor: 4,
    block: true,
  }),
  command('Tableau', '|', Table, 'media', ['tableau', 'table', 'grille'], {
    insert: '| Colonne 1 | Colonne 2 |\n| --- | --- |\n|  |  |\n',
    select: [2, 11],
    block: true,
  }),
  command('Image', '![ ]', Image, 'media', ['image', 'img', 'photo', 'illustration'], {
    insert: '![description](chemin-ou-url)',
    select: [2, 13],
  }),
  command('Note liée', '[[', Link2, 'liens', ['note liee', 'wikilink', 'lien interne', 'renvoi'], { insert: '[[', reopen: true }),
  command('Étiquette', '#', Hash, 'liens', ['tag', 'etiquette', 'mot-cle'], { insert: '#', reopen: true }),
  command('Date du jour', '', Calendar, 'inserer', ['date', "aujourd'hui", 'jour', 'today'], { insert: todayInFrench }),
  command('Heure', '', Clock, 'inserer', ['heure', 'time', 'maintenant'], { insert: nowInFrench }),
]);

/** The command of each label. */
export const SLASH_COMMANDS_BY_LABEL = new Map(SLASH_COMMANDS.map((row) => [row.label, row]));
