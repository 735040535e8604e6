// The pieces every settings tab is made of: a captioned field, a check box line, a segmented choice.

/** A setting: its caption above the control. */
export function Field({ caption, children }) {
  return (
    <label className="field">
      <span>{caption}</span>
      {children}
    </label>
  );
}

/** A check box line. */
export function CheckRow({ label, checked, disabled = false, onChange }) {
  return (
    <label className="field row">
      <input type="checkbox" checked={checked} disabled={disabled} onChange={(event) => onChange(event.target.checked)} />
      <span>{label}</span>
    </label>
  );
}

/**
 * A choice among a few values, `options` being [value, shown] pairs; the current one is `active`.
 * Outside a label, so its caption is a span of its own.
 */
export function Segmented({ caption, options, value, disabled = false, onChange }) {
  return (
    <div className="field">
      <span>{caption}</span>
      <div className="segmented" role="group" aria-label={typeof caption === 'string' ? caption : undefined}>
        {options.map(([option, shown]) => (
          <button
            key={String(option)}
            type="button"
            className={option === value ? 'active' : undefined}
            aria-pressed={option === value}
            disabled={disabled}
            onClick={() => onChange(option)}
          >
            {shown}
          </button>
        ))}
      </div>
    </div>
  );
}
