import { expect, it } from 'vitest';

it('reports an unavailable database instead of failing silently', async () => {
  const persistence = await import('./persistence.js');
  persistence.startPersistence();
  const { persistenceFailure, workspacePersistence } = persistence;
  expect(workspacePersistence).toBeNull();
  await expect(persistenceFailure).resolves.toBeInstanceOf(Error);
});
