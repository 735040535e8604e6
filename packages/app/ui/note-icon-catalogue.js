import {
  Archive, Bell, BookOpen, Bookmark, Bot, Box, Brain, Briefcase, Bug, Calendar,
  Camera, Car, ChartColumn, ChefHat, CircleCheck, Clipboard, Cloud, Code,
  Coffee, Compass, Cpu, CreditCard, Database, Dumbbell, File as FileGlyph, FileText, Flag,
  Flame, Folder, Gamepad2, Gift, Globe, GraduationCap, HardDrive, Heart, House,
  Image as ImageGlyph, Key, Laptop, Leaf, Lightbulb, Link, List, Lock, Mail, Map as MapGlyph,
  MessageSquare, Mic, Monitor, Moon, Music, Network, Notebook, Package,
  Palette, PenTool, Phone, Plane, Puzzle, Rocket, Router, Scale, Search,
  Server, Settings, Shield, ShoppingCart, Smartphone, Sparkles, Star, Sun,
  Table, Tag, Target, Terminal, Trophy, Truck, Users, Wallet, Wifi, Wrench,
  Zap,
} from 'lucide-react';
import { wrapIcon } from './wrap-icon.js';

// Picker name (the name stored in note icon values), lucide icon, search keywords.
const ROWS = [
  ['FileText', FileText, 'note document texte page'],
  ['Notebook', Notebook, 'carnet cahier'],
  ['BookOpen', BookOpen, 'livre lecture doc'],
  ['Bookmark', Bookmark, 'marque-page favori'],
  ['Star', Star, 'étoile favori important'],
  ['Flag', Flag, 'drapeau objectif'],
  ['Target', Target, 'cible objectif'],
  ['CircleCheck', CircleCheck, 'fait terminé validé'],
  ['Clipboard', Clipboard, 'presse-papiers checklist'],
  ['List', List, 'liste tâches'],
  ['Table', Table, 'tableau'],
  ['Calendar', Calendar, 'calendrier agenda date'],
  ['Lightbulb', Lightbulb, 'idée ampoule'],
  ['Brain', Brain, 'cerveau réflexion'],
  ['Sparkles', Sparkles, 'ia magie'],
  ['Bot', Bot, 'robot ia agent'],
  ['Rocket', Rocket, 'fusée lancement projet'],
  ['Zap', Zap, 'éclair rapide'],
  ['Flame', Flame, 'flamme urgent'],
  ['Trophy', Trophy, 'trophée victoire'],
  ['Puzzle', Puzzle, 'puzzle'],
  ['Server', Server, 'serveur infra'],
  ['Database', Database, 'base de données'],
  ['HardDrive', HardDrive, 'disque stockage sauvegarde'],
  ['Cloud', Cloud, 'nuage cloud'],
  ['Network', Network, 'réseau'],
  ['Router', Router, 'routeur réseau'],
  ['Wifi', Wifi, 'wifi'],
  ['Shield', Shield, 'sécurité bouclier'],
  ['Lock', Lock, 'verrou sécurité'],
  ['Key', Key, 'clé accès'],
  ['Terminal', Terminal, 'terminal shell commande'],
  ['Code', Code, 'code développement'],
  ['Bug', Bug, 'bug erreur'],
  ['Cpu', Cpu, 'processeur matériel'],
  ['Monitor', Monitor, 'écran'],
  ['Laptop', Laptop, 'ordinateur portable'],
  ['Smartphone', Smartphone, 'téléphone mobile'],
  ['Settings', Settings, 'réglages configuration'],
  ['Wrench', Wrench, 'outil maintenance'],
  ['Package', Package, 'paquet colis'],
  ['Box', Box, 'boîte'],
  ['Archive', Archive, 'archive'],
  ['Folder', Folder, 'dossier'],
  ['File', FileGlyph, 'fichier'],
  ['Image', ImageGlyph, 'image photo'],
  ['Camera', Camera, 'appareil photo'],
  ['Music', Music, 'musique'],
  ['Mic', Mic, 'micro audio'],
  ['MessageSquare', MessageSquare, 'message discussion'],
  ['Mail', Mail, 'courriel mail'],
  ['Phone', Phone, 'téléphone appel'],
  ['Bell', Bell, 'cloche alerte'],
  ['Users', Users, 'équipe personnes'],
  ['Briefcase', Briefcase, 'travail mallette client'],
  ['Wallet', Wallet, 'portefeuille argent'],
  ['CreditCard', CreditCard, 'carte paiement'],
  ['ShoppingCart', ShoppingCart, 'courses panier'],
  ['BarChart3', ChartColumn, 'graphique statistiques'],
  ['Scale', Scale, 'balance juridique'],
  ['GraduationCap', GraduationCap, 'formation école'],
  ['Home', House, 'maison accueil'],
  ['Map', MapGlyph, 'carte voyage'],
  ['Compass', Compass, 'boussole'],
  ['Globe', Globe, 'monde web'],
  ['Plane', Plane, 'avion voyage'],
  ['Car', Car, 'voiture'],
  ['Truck', Truck, 'camion livraison'],
  ['Heart', Heart, 'cœur santé'],
  ['Dumbbell', Dumbbell, 'sport musculation'],
  ['ChefHat', ChefHat, 'cuisine recette'],
  ['Coffee', Coffee, 'café pause'],
  ['Leaf', Leaf, 'feuille nature'],
  ['Sun', Sun, 'soleil'],
  ['Moon', Moon, 'lune nuit'],
  ['Palette', Palette, 'palette design'],
  ['PenTool', PenTool, 'dessin plume'],
  ['Gamepad2', Gamepad2, 'jeu'],
  ['Gift', Gift, 'cadeau'],
  ['Link', Link, 'lien'],
  ['Tag', Tag, 'étiquette'],
  ['Search', Search, 'recherche'],
];

function normaliseSearch(text) {
  return text.trim().toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, '');
}

/** The note icon catalogue, in picker order: `{ name, keywords, Icon }`. */
export const NOTE_ICON_CATALOGUE = Object.freeze(
  ROWS.map(([name, glyph, keywords]) => Object.freeze({ name, keywords, Icon: wrapIcon(glyph) })),
);

/** Picker name to icon component; holds the catalogue's names and nothing else. */
export const NOTE_ICON_COMPONENTS = Object.freeze(
  Object.assign(Object.create(null), Object.fromEntries(NOTE_ICON_CATALOGUE.map((row) => [row.name, row.Icon]))),
);

/** The icon component of a picker name, or null when the catalogue has no such row. */
export function noteIconComponent(name) {
  return typeof name === 'string' && Object.hasOwn(NOTE_ICON_COMPONENTS, name) ? NOTE_ICON_COMPONENTS[name] : null;
}

const SEARCH_TEXT = new Map(NOTE_ICON_CATALOGUE.map((row) => [row, normaliseSearch(`${row.name} ${row.keywords}`)]));

/** Catalogue rows matching a search query, ignoring case and accents; all rows for an empty query. */
export function searchNoteIcons(query) {
  const q = normaliseSearch(String(query ?? ''));
  if (!q) return NOTE_ICON_CATALOGUE;
  return NOTE_ICON_CATALOGUE.filter((row) => SEARCH_TEXT.get(row).includes(q));
}
