// A thematic break drawn as a rule.
import { WidgetType } from '@codemirror/view';

/** The rule shown in place of "---", "***" or "___". */
export class HorizontalRuleWidget extends WidgetType {
  eq(other) {
    return other instanceof HorizontalRuleWidget;
  }

  toDOM() {
    const rule = document.createElement('hr');
    rule.className = 'cm-lp-hr';
    return rule;
  }

  ignoreEvent() {
    return false;
  }
}
