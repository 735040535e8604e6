import { useEffect, useState } from 'react';

const made = [];

/** Starts loading every on-demand component made so far, so that none waits when first shown. */
export function preloadOnDemand() {
  for (const component of made) component.preload();
}

/**
 * A component whose module loads on demand: `load` resolves with the module and `pick` takes the
 * component out of it. Once loaded it renders at once; before, it renders nothing and loads. A
 * module that cannot load throws at render, for the error boundary around it. `preload()` starts
 * loading ahead of the first render and resolves with the component (undefined when it failed).
 */
export function onDemand(load, pick) {
  let Loaded = null;
  let failure = null;
  let loading = null;
  const preload = () => {
    loading ??= load().then(
      (module) => {
        Loaded = pick(module);
        return Loaded;
      },
      (err) => {
        failure = err;
      },
    );
    return loading;
  };

  function OnDemand(props) {
    const [, setSettled] = useState(false);
    useEffect(() => {
      if (Loaded || failure) return undefined;
      let mounted = true;
      preload().then(() => mounted && setSettled(true));
      return () => {
        mounted = false;
      };
    }, []);
    if (failure) throw failure;
    return Loaded ? <Loaded {...props} /> : null;
  }
  OnDemand.preload = preload;
  made.push(OnDemand);
  return OnDemand;
}
