// Builds the frontend into web/dist; Vitest runs the rule tests beside the sources.
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

export default defineConfig({
  root: 'web',
  plugins: [react()],
  // Development mode: the page is served here, and the running server's run-time settings
  // (which name the server itself as the backend) are fetched through this proxy.
  server: {
    port: 5173,
    strictPort: true,
    proxy: { '/config.json': process.env.KAVINORA_URL ?? 'http://127.0.0.1:54321' },
  },
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    root: '.',
    include: ['web/src/**/*.test.ts', 'web/src/**/*.test.tsx'],
  },
});
