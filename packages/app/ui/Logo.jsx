/** Logo size presets in px. */
export const LOGO_SIZES = {
  sm: { side: 30, glyph: 18, word: 19, border: 2, shadow: 2.5, radius: 9, gap: 10 },
  md: { side: 54, glyph: 34, word: 44, border: 3, shadow: 4, radius: 15, gap: 14 },
  lg: { side: 76, glyph: 46, word: 62, border: 3.5, shadow: 5, radius: 20, gap: 18 },
};

const DEFAULT_LOGO_SIZE = 'md';
const PRODUCT_WORD = 'orvanne';
const MARK_GLYPH = 'o';
const GLYPH_PADDING = 0.12;
const WORD_PADDING = 0.1;
const STACK_GAP = 0.12;
const STACK_KEY_SCALE = 0.78;

// The application icon's measures at its reference size of 76.
const APP_ICON_SIZE = 76;
const APP_ICON = { radius: 20, border: 3.5, shadow: 5, glyph: 44, glyphPad: 6, badge: 32, badgeOffset: 10, badgeBorder: 2.5, badgeRing: 3 };
const BADGE_GLYPH_SCALE = '47%';

const LOGO_TYPE = {
  fontFamily: 'var(--font-logo, "Archivo", sans-serif)',
  fontStretch: '125%',
  fontWeight: 900,
  letterSpacing: '-0.04em',
  lineHeight: 1,
};

function preset(size) {
  return Object.hasOwn(LOGO_SIZES, size) ? LOGO_SIZES[size] : LOGO_SIZES[DEFAULT_LOGO_SIZE];
}

function appColour(app) {
  return `var(--app-${app})`;
}

function MarkBox({ side, radius, border, shadow, glyph, glyphPad, className = 'logo-mark' }) {
  const box = {
    boxSizing: 'border-box',
    width: side,
    height: side,
    borderRadius: radius,
    border: `${border}px solid var(--text)`,
    background: 'var(--bg)',
    boxShadow: `${shadow}px ${shadow}px 0 0 var(--text)`,
    color: 'var(--text)',
    display: 'inline-flex',
    alignItems: 'center',
    justifyContent: 'center',
    flexShrink: 0,
  };
  return (
    <span className={className} style={box} aria-hidden="true">
      <span className="logo-glyph" style={{ ...LOGO_TYPE, fontSize: glyph, paddingBottom: glyphPad }}>
        {MARK_GLYPH}
      </span>
    </span>
  );
}

/** The square logo mark with the initial "o", at a size preset. */
export function LogoMark({ size = DEFAULT_LOGO_SIZE }) {
  const p = preset(size);
  return <MarkBox {...p} glyphPad={p.glyph * GLYPH_PADDING} />;
}

function WordMark({ word, app, hidden = false }) {
  const style = { ...LOGO_TYPE, fontSize: word, color: 'var(--text)', whiteSpace: 'nowrap', paddingBottom: word * WORD_PADDING };
  return (
    <span className="logo-word" style={style} aria-hidden={hidden || undefined}>
      {PRODUCT_WORD}
      {app && <span className="logo-word-app" style={{ color: appColour(app) }}>{` ${app}`}</span>}
    </span>
  );
}

function StackedWords({ word, app }) {
  const column = { display: 'inline-flex', flexDirection: 'column', gap: word * STACK_GAP };
  return (
    <span className="logo-stack" style={column} aria-hidden="true">
      <span style={{ ...LOGO_TYPE, fontSize: word, color: 'var(--text)', whiteSpace: 'nowrap' }}>{PRODUCT_WORD}</span>
      <span style={{ ...LOGO_TYPE, fontSize: word * STACK_KEY_SCALE, color: appColour(app), whiteSpace: 'nowrap' }}>{app}</span>
    </span>
  );
}

/** The product logo: mark and word mark ("lockup"), the mark alone, or the word mark alone. */
export function Logo({ variant = 'lockup', size = DEFAULT_LOGO_SIZE, app, stacked = false }) {
  const p = preset(size);
  if (variant === 'mark') return <LogoMark size={size} />;
  if (variant === 'wordmark') return <WordMark word={p.word} app={app} />;
  const label = app ? `${PRODUCT_WORD} ${app}` : PRODUCT_WORD;
  const row = { display: 'inline-flex', alignItems: 'center', justifyContent: 'center', gap: p.gap };
  return (
    <span className={stacked && app ? 'logo logo-stacked' : 'logo'} style={row} role="img" aria-label={label}>
      <LogoMark size={size} />
      {stacked && app ? <StackedWords word={p.word} app={app} /> : <WordMark word={p.word} app={app} hidden />}
    </span>
  );
}

function NotesBadgeGlyph() {
  return (
    <svg viewBox="0 0 24 24" width={BADGE_GLYPH_SCALE} height={BADGE_GLYPH_SCALE} fill="var(--app-badge-ink, #0A0C11)" aria-hidden="true">
      <rect x="4" y="4.5" width="16" height="3.4" rx="1.7" />
      <rect x="4" y="10.3" width="16" height="3.4" rx="1.7" />
      <rect x="4" y="16.1" width="10" height="3.4" rx="1.7" />
    </svg>
  );
}

const APP_BADGES = { notes: NotesBadgeGlyph };

/** The application icon: the mark at `size` px with the application's badge. */
export function AppIcon({ app, size = APP_ICON_SIZE }) {
  const k = size / APP_ICON_SIZE;
  const Badge = Object.hasOwn(APP_BADGES, app) ? APP_BADGES[app] : null;
  // The badge's outer edge lies badgeOffset beyond the mark's inner edge.
  const badgeInset = APP_ICON.border - APP_ICON.badgeOffset;
  const badge = {
    position: 'absolute',
    right: badgeInset * k,
    bottom: badgeInset * k,
    boxSizing: 'border-box',
    width: APP_ICON.badge * k,
    height: APP_ICON.badge * k,
    borderRadius: '50%',
    background: appColour(app),
    border: `${APP_ICON.badgeBorder * k}px solid var(--text)`,
    boxShadow: `0 0 0 ${APP_ICON.badgeRing * k}px var(--bg)`,
    display: 'flex',
    alignItems: 'center',
    justifyContent: 'center',
  };
  return (
    <span className="app-icon" style={{ position: 'relative', display: 'inline-flex', width: size, height: size, flexShrink: 0 }} aria-hidden="true">
      <MarkBox
        side={size}
        radius={APP_ICON.radius * k}
        border={APP_ICON.border * k}
        shadow={APP_ICON.shadow * k}
        glyph={APP_ICON.glyph * k}
        glyphPad={APP_ICON.glyphPad * k}
      />
      {Badge && <span className="app-icon-badge" style={badge}><Badge /></span>}
    </span>
  );
}
