#version 120
// Fog that thickens with distance and glows with the first light in view.
uniform sampler2D gBuffer0;
uniform vec4 viewportSize;
uniform float farClipDistance;
uniform vec4 lightColor;
uniform float time;

void main()
{
    vec2 uv = gl_FragCoord.xy * viewportSize.zw;
    float depth = texture2D(gBuffer0, uv).a;
    float viewDistance = depth > 0.0 ? depth * farClipDistance : farClipDistance;
    float density = 0.06 + 0.01 * sin(time * 0.5 + uv.x * 6.0);
    float amount = clamp(1.0 - exp(-viewDistance * density), 0.0, 0.85);
    vec3 colour = vec3(0.08, 0.09, 0.1) + lightColor.rgb * 0.05;
    gl_FragColor = vec4(colour, amount);
}
