/** The three Markdown texts that a first start puts into the workspace. */

const text = (lines) => lines.join('\n') + '\n';

/** The welcome note, opened on a first start. */
export const WELCOME_NOTE = text([
  '# Bienvenue dans Orvanne Notes',
  '',
  'Orvanne Notes est votre espace de notes **local-first** : tout est stocké sur votre appareil, en Markdown, sans compte. La synchronisation entre appareils est optionnelle, via votre propre serveur.',
  '',
  "## L'essentiel en 30 secondes",
  '',
  '- Écrivez en **Markdown** : le style s\'applique pendant la frappe',
  "- Reliez vos idées avec des liens bidirectionnels : [[Guide d'Orvanne Notes]]",
  '- Organisez avec des tags hiérarchiques : #aide/démarrage',
  '- Ouvrez la palette de commandes avec `⌘K` — tout est à portée de clavier',
  '- Basculez entre édition, scindé et lecture avec `⌘E`',
  '',
  '## À essayer',
  '',
  '- [ ] Créer une note avec `⌘N`',
  '- [ ] Taper `[[` pour lier une note existante',
  '- [ ] Cliquer sur un #tag pour filtrer',
  '- [ ] Ouvrir la vue graphe (icône en bas de la barre latérale)',
  '- [ ] Essayer le thème clair',
  '',
  '> Vos notes sont sauvegardées en continu — l\'indicateur « Enregistré » en haut le confirme.',
]);

/** The guide note, linked from the welcome note. */
export const GUIDE_NOTE = text([
  "# Guide d'Orvanne Notes",
  '',
  'Cette note est liée depuis [[Bienvenue dans Orvanne Notes]] : le panneau de droite affiche ce **lien entrant** (backlink).',
  '',
  '## Blocs pris en charge',
  '',
  'Titres, listes, cases à cocher, citations, séparateurs, images par URL, et tableaux :',
  '',
  '| Fonction | Raccourci |',
  '| --- | --- |',
  '| Palette de commandes | ⌘K |',
  '| Nouvelle note | ⌘N |',
  "| Mode d'affichage | ⌘E |",
  '| Gras / Italique | ⌘B / ⌘I |',
  '| Barre latérale | ⌘\\\\ |',
  '',
  '```js',
  '// Les blocs de code sont colorés',
  "const orvanne = { localFirst: true, format: 'markdown' }",
  '```',
  '',
  '## Synchronisation',
  '',
  'Déployez le conteneur Docker du dossier `server/` puis renseignez son adresse dans **Réglages → Synchronisation**. Le CRDT fusionne les modifications sans conflit, même hors ligne. #aide/sync',
]);

/** The meeting template kept in the templates folder; "{date}" is filled in when a note is made from it. */
export const MEETING_TEMPLATE = text([
  '# Réunion — {date}',
  '',
  '**Participants :**',
  '**Objectif :**',
  '',
  '## Ordre du jour',
  '',
  '1.',
  '',
  '## Décisions',
  '',
  '-',
  '',
  '## Actions',
  '',
  '- [ ]',
  '',
  '#réunion',
]);
