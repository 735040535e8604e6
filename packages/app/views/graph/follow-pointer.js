/**
 * Follows one pressed pointer until it is released. The element captures the pointer, so a
 * release outside the window still arrives; losing the capture ends the gesture as cancelled.
 */
export function followPointer(element, press, { move, end }) {
  const { pointerId } = press;
  let over = false;
  try {
    element.setPointerCapture(pointerId);
  } catch {
    // A pointer that is no longer active cannot be captured; the window still hears it.
  }
  const onMove = (event) => {
    if (event.pointerId === pointerId) move(event);
  };
  const finish = (event, released) => {
    if (over || event.pointerId !== pointerId) return;
    over = true;
    window.removeEventListener('pointermove', onMove);
    window.removeEventListener('pointerup', onUp);
    window.removeEventListener('pointercancel', onCancel);
    element.removeEventListener('lostpointercapture', onCancel);
    end(event, released);
  };
  const onUp = (event) => finish(event, true);
  const onCancel = (event) => finish(event, false);
  window.addEventListener('pointermove', onMove);
  window.addEventListener('pointerup', onUp);
  window.addEventListener('pointercancel', onCancel);
  element.addEventListener('lostpointercapture', onCancel);
}
