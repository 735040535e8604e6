import {
  Archive, Calendar, ChartColumn, ChartGantt, Check, ChevronRight, Clock, Code,
  Command, Download, Ellipsis, Eye, FileText, Folder, FolderInput, FolderPlus,
  GripVertical, Hash, History, House, Image, Link, List, LogOut, Menu, Mic,
  Minus, Moon, PanelLeft, PanelRight, Pencil, Pin, Plus, Printer, Search,
  Settings, Sparkles, SquareKanban, Star, Sun, Tag, Target, Trash2, Type,
  Upload, Waypoints, X,
} from 'lucide-react';
import { wrapIcon } from './wrap-icon.js';

export { wrapIcon, iconStroke } from './wrap-icon.js';
export { VexloEyeIcon, VexloPanelIcon } from './vexlo-glyphs.jsx';

export const PlusIcon = wrapIcon(Plus);
export const MinusIcon = wrapIcon(Minus);
export const TargetIcon = wrapIcon(Target);
export const TypeIcon = wrapIcon(Type);
export const HashIcon = wrapIcon(Hash);
export const ListIcon = wrapIcon(List);
export const FileTextIcon = wrapIcon(FileText);
export const FolderIcon = wrapIcon(Folder);
export const FolderPlusIcon = wrapIcon(FolderPlus);
export const StarIcon = wrapIcon(Star);
export const PinIcon = wrapIcon(Pin);
export const ArchiveIcon = wrapIcon(Archive);
export const TrashIcon = wrapIcon(Trash2);
export const SearchIcon = wrapIcon(Search);
export const WaypointsIcon = wrapIcon(Waypoints);
export const SettingsIcon = wrapIcon(Settings);
export const SunIcon = wrapIcon(Sun);
export const MoonIcon = wrapIcon(Moon);
export const PanelLeftIcon = wrapIcon(PanelLeft);
export const PanelRightIcon = wrapIcon(PanelRight);
export const CloseIcon = wrapIcon(X);
export const LinkIcon = wrapIcon(Link);
export const EllipsisIcon = wrapIcon(Ellipsis);
export const DownloadIcon = wrapIcon(Download);
export const UploadIcon = wrapIcon(Upload);
export const CommandIcon = wrapIcon(Command);
export const EyeIcon = wrapIcon(Eye);
export const CodeIcon = wrapIcon(Code);
export const TagIcon = wrapIcon(Tag);
export const PencilIcon = wrapIcon(Pencil);
export const FolderInputIcon = wrapIcon(FolderInput);
export const SparklesIcon = wrapIcon(Sparkles);
export const ImageIcon = wrapIcon(Image);
export const PrinterIcon = wrapIcon(Printer);
export const KanbanIcon = wrapIcon(SquareKanban);
export const MicIcon = wrapIcon(Mic);
export const GripIcon = wrapIcon(GripVertical);
export const CheckIcon = wrapIcon(Check);
export const GanttIcon = wrapIcon(ChartGantt);
export const ChartColumnIcon = wrapIcon(ChartColumn);
export const HouseIcon = wrapIcon(House);
export const ClockIcon = wrapIcon(Clock);
export const HistoryIcon = wrapIcon(History);
export const LogOutIcon = wrapIcon(LogOut);
export const MenuIcon = wrapIcon(Menu);
export const CalendarIcon = wrapIcon(Calendar);

const Chevron = wrapIcon(ChevronRight);
const CHEVRON_TURN = 'transform .15s';

/** Disclosure chevron: points right, or down when `open`. */
export function ChevronIcon({ open = false, style, ...rest }) {
  const turn = { transform: open ? 'rotate(90deg)' : 'none', transition: CHEVRON_TURN };
  return <Chevron {...rest} style={{ ...turn, ...style }} />;
}
