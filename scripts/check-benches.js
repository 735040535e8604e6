#!/usr/bin/env node
/**
 * Links every benchmark's modules without running them, so that a benchmark whose import no longer
 * resolves (a moved support file, a renamed export) fails `make test` instead of rotting unseen.
 * Usage: node --experimental-vm-modules scripts/check-benches.js [bench directory]
 */
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import vm from 'node:vm';

const benchDir = resolve(process.argv[2] || fileURLToPath(new URL('../bench/', import.meta.url)));

/** Modules already linked, by URL: a file shared by many benchmarks is read once. */
const modules = new Map();

async function packageModule(specifier, parentUrl, context) {
  const url = import.meta.resolve(specifier, parentUrl);
  if (modules.has(url)) return modules.get(url);
  const namespace = await import(url);
  const names = Object.keys(namespace);
  const module = new vm.SyntheticModule(names, function init() {
    for (const name of names) this.setExport(name, namespace[name]);
  }, { identifier: url, context });
  modules.set(url, module);
  return module;
}

function sourceModule(url, context) {
  if (modules.has(url)) return modules.get(url);
  const source = readFileSync(fileURLToPath(url), 'utf8');
  const module = new vm.SourceTextModule(source, {
    identifier: url,
    context,
    initializeImportMeta(meta) { meta.url = url; },
  });
  modules.set(url, module);
  return module;
}

function link(specifier, referencing) {
  const parentUrl = referencing.identifier;
  if (specifier.startsWith('.') || specifier.startsWith('/')) {
    return sourceModule(new URL(specifier, parentUrl).href, referencing.context);
  }
  return packageModule(specifier, parentUrl, referencing.context);
}

const context = vm.createContext({});
const failures = [];
const benches = readdirSync(benchDir).filter((name) => name.endsWith('.js')).sort();
for (const name of benches) {
  try {
    await sourceModule(pathToFileURL(join(benchDir, name)).href, context).link(link);
  } catch (error) {
    failures.push(`bench/${name}: ${error.message}`);
  }
}
if (failures.length > 0) {
  console.error(`Benchmarks whose imports do not resolve:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log(`${benches.length} benchmarks link`);
